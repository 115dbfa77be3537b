// The update client of the real kernel against a content server elsewhere, on a computer whose
// network manager the test switches: a run asked for while offline starts nothing and ends
// nothing, and a client that started offline still hears the network come and go. A program of
// its own, because Qt's reachability back end is loaded once for a process.
#include "kernel/kernel_fixture.h"
#include "rig/buses.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "update/auto_updater.h"
#include "update/update_fixture.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QTemporaryDir>

using namespace update_test;

namespace {

class reachability : public kernel_fixture {
protected:
    static void SetUpTestSuite() { network = std::make_unique<rig::mock_network_manager>(); }
    static void TearDownTestSuite() { network.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(network->ready());
        ASSERT_TRUE(go_online(false));
        // A host that is not on this computer: only the network manager says whether it is reachable.
        const QString deployment = m_folder.filePath(QStringLiteral("deployment.ini"));
        ASSERT_TRUE(rig::write_file(deployment, "[Production]\nhost=updates.kelvane.invalid\n"
                                                "api_key=T3stKey0123456789abcdefghijABCDEFGHIJ456\n"));
        qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(deployment));
        kernel_fixture::SetUp();
        listening.emplace(kernel, &listener);
        updater = listening->client();
        ASSERT_NE(updater, nullptr);
    }
    void TearDown() override
    {
        listening.reset();
        kernel_fixture::TearDown();
        qunsetenv("ORVEX_DEPLOYMENT");
    }

    /// Switches the network manager and, once Qt's back end is loaded, waits until it agrees.
    static bool go_online(bool online)
    {
        if (!network->set_online(online))
            return false;
        return rig::wait_until([online] {
            auto *information = QNetworkInformation::instance();
            return !information || (information->reachability() == QNetworkInformation::Reachability::Online) == online;
        });
    }
    QString log() const { return rig::log_text(data_dir() + QStringLiteral("Log/Auto_Update")); }

    static inline std::unique_ptr<rig::mock_network_manager> network;
    QTemporaryDir m_folder;
    recording_listener listener;
    std::optional<listened_client> listening;
    auto_updater_c *updater = nullptr;
};

} // namespace

TEST_F(reachability, a_run_asked_for_offline_only_says_so)
{
    EXPECT_TRUE(log().contains(QLatin1String("Auto update : Network error."))) << log().toStdString();
    updater->start_download();
    EXPECT_TRUE(log().contains(QLatin1String("Auto update : There are no network connection."))) << log().toStdString();
    EXPECT_FALSE(log().contains(QLatin1String("Prepare start download")));
    // Whatever the run posted for its listeners has arrived now.
    QCoreApplication::sendPostedEvents(updater);
    EXPECT_TRUE(listener.finished.isEmpty()) << "a run that never started ends for nobody";
    EXPECT_EQ(listener.started, 0);
    EXPECT_FALSE(updater->is_downloading());
}

TEST_F(reachability, a_client_started_offline_hears_the_network_come_and_go)
{
    ASSERT_TRUE(QNetworkInformation::instance()) << "a configured server loads the reachability back end";
    EXPECT_TRUE(log().contains(QLatin1String("Auto update : Network error.")));
    ASSERT_TRUE(go_online(true));
    EXPECT_TRUE(rig::wait_until([&] { return log().contains(QLatin1String("Network status changed, status = 4")); }))
        << log().toStdString();
    EXPECT_TRUE(updater->network_online());
    ASSERT_TRUE(go_online(false));
    EXPECT_TRUE(rig::wait_until([&] { return log().contains(QLatin1String("Network status changed, status = 1")); }))
        << log().toStdString();
}
