// A connected device whose module is missing: its search starts by itself, and its first module is
// downloaded and counts as ready.
#include "rig/plugged_devices.h"
#include "server/help/help_fixture.h"
#include "shared/settings_file.h"
#include "update/auto_updater.h"
#include "update/update_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace update_test;

namespace {

class missing_module : public help_fixture {
protected:
    void SetUp() override
    {
        simulator = rig::plug_simulated_devices("devices.sock", {"mouse"});
        ASSERT_NE(simulator, nullptr);
        // The user switched the automatic search off: only the missing module is a reason to search.
        settings_file settings(setting_dir() + QStringLiteral("OrvexSettings.ini"));
        settings.set_value(QStringLiteral("GeneralSettings"), QStringLiteral("AutoSearch"), false);
        ASSERT_TRUE(settings.sync());
        help_fixture::SetUp();
        listening.emplace(kernel, &listener);
        updater = listening->client();
        ASSERT_NE(updater, nullptr);
    }
    void TearDown() override
    {
        listening.reset();
        help_fixture::TearDown();
        qunsetenv("ORVEX_SIMULATED_DEVICES");
        simulator.reset();
    }

    std::unique_ptr<rig::device_simulator> simulator;
    recording_listener listener;
    std::optional<listened_client> listening;
    auto_updater_c *updater = nullptr;
    QTemporaryDir packages;
};

TEST_F(missing_module, the_device_searches_by_itself_and_its_first_module_is_fetched_and_ready)
{
    const QString archive = make_package(packages.path(), QStringLiteral("Spare_1.0.0.7z"),
                                         {{QStringLiteral("SpareModule.so"), QByteArray(4096, 'm')},
                                          {QStringLiteral("Version.ini"), "[General]\nversion=1.0.0\n"}});
    ASSERT_FALSE(archive.isEmpty());
    const QByteArray bytes = rig::read_file(archive);
    const QString page = QStringLiteral("/cdn/spare");
    const QString package = QStringLiteral("/files/Spare_1.0.0.7z");
    const QJsonObject dll{{QStringLiteral("Version"), QStringLiteral("1.0.0")},
                          {QStringLiteral("Hash"), md5_of(bytes)},
                          {QStringLiteral("Size"), bytes.size()},
                          {QStringLiteral("File"), help_server().url(page)}};
    const QJsonObject spare{
        {QStringLiteral("Autoupdate"), QJsonObject{{QStringLiteral("Version"), QStringLiteral("1.0")},
                                                   {QStringLiteral("JsonVersion"), QStringLiteral("7")},
                                                   {QStringLiteral("Dll"), dll}}}};
    help_server().route(
        QStringLiteral("POST"), QStringLiteral("/orvex2/autoupdate/en"),
        encrypted({{QStringLiteral("Software"), QJsonObject()},
                   {QStringLiteral("Hardware"),
                    QJsonObject{{QStringLiteral("3a17"), QJsonObject{{QStringLiteral("10ff"), spare}}}}}}));
    help_server().route(QStringLiteral("GET"), page, plain(help_server().url(package)));
    help_server().route(QStringLiteral("GET"), package, QJsonObject{{QStringLiteral("body_file"), archive}});

    // No search without a reason: the settings' automatic search is off.
    ASSERT_TRUE(simulator->plug("broken"));
    ASSERT_TRUE(rig::wait_until([&] { return listener.searches > 0; }))
        << rig::log_text(data_dir() + QStringLiteral("Log/Auto_Update")).toStdString();
    const auto request = help_server().requests(QStringLiteral("/orvex2/autoupdate/en")).last();
    const QJsonObject hardware =
        QJsonDocument::fromJson(request.plain.toUtf8()).object().value(QLatin1String("Hardware")).toObject();
    EXPECT_TRUE(hardware.value(QLatin1String("3A17")).toObject().contains(QLatin1String("10FF")))
        << request.plain.toStdString();
    ASSERT_TRUE(updater->has_update());

    updater->start_download();
    ASSERT_TRUE(rig::wait_until([&] { return !listener.finished.isEmpty(); }));
    EXPECT_TRUE(listener.finished.last())
        << rig::log_text(data_dir() + QStringLiteral("Log/Auto_Update")).toStdString();
    // The group of the device without its module outlived the run's pruning: the package counts.
    const settings_file books(update_dir(), QStringLiteral("Update.ini"));
    EXPECT_EQ(books.value(QStringLiteral("ORVEX_SIM_SPARE"), QStringLiteral("Dll")).toString(),
              QStringLiteral("1.0.0"));
    EXPECT_EQ(books.value(QStringLiteral("ORVEX_SIM_SPARE"), QStringLiteral("Dll_file")).toString(),
              QStringLiteral("Spare_1.0.0.7z"));
    EXPECT_TRUE(updater->check_packages());
}

TEST_F(missing_module, an_arriving_device_asks_for_its_updates_and_its_questions)
{
    const QString search = QStringLiteral("/orvex2/autoupdate/en"),
                  questions = QStringLiteral("/orvex2/support/faq/en");
    const int searches = int(help_server().requests(search).size());
    const int asked = int(help_server().requests(questions).size());
    ASSERT_TRUE(simulator->plug("broken"));
    ASSERT_TRUE(wait_for_request(search, searches));
    ASSERT_TRUE(wait_for_request(questions, asked));
    // The questions are asked for the device that arrived, among the maker's vendors.
    const QJsonObject vendors =
        QJsonDocument::fromJson(help_server().requests(questions).last().plain.toUtf8()).object();
    EXPECT_TRUE(vendors.value(QLatin1String("3a17")).toArray().contains(QJsonValue(QStringLiteral("10ff"))))
        << help_server().requests(questions).last().plain.toStdString();
}

}
