// A copy of the suite updates itself: the kernel that runs from the copy finds, fetches and
// prepares a newer suite, the real updater ends that kernel through its local server, installs
// into the copy and starts the copy's main program, which reports the new version to the server
// and removes what the installation left. A device whose module the copy lacks gets it the same
// way, and the restarted program drives it.
#include "mainwindow/orvex_kernel_fm.h"
#include "rig/plugged_devices.h"
#include "server/help/help_fixture.h"
#include "shared/kernel_access.h"
#include "shared/local_server.h"
#include "shared/message_ids.h"
#include "shared/processes.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "update/auto_updater.h"
#include "update/update_fixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPushButton>
#include <QTimer>

using namespace update_test;

namespace {

const QString search_path = QStringLiteral("/orvex2/autoupdate/en");
const QString page_path = QStringLiteral("/cdn/suite");
const QString package_path = QStringLiteral("/files/Suite_9.0.0.7z");
const QString notes_path = QStringLiteral("/notes/ReleaseNotes.json");
const QString main_program = QStringLiteral("Kelvane Orvex II");

QString published_server_name()
{
    return settings_file(setting_dir(), QStringLiteral("ORVEX.ini"))
        .value(QStringLiteral("local_server_name"), QStringLiteral("kv_orvex_ii"))
        .toString();
}

QString recorded_suite_version(const QString &installation)
{
    return read_settings_string(installation + QStringLiteral("Data/Devices/ORVEX_II/version.ini"),
                                QStringLiteral("version"));
}

class self_update : public help_fixture {
protected:
    void SetUp() override
    {
        // A folder name with a space and " 0" in it, as a user may choose.
        installation = m_root.filePath(QStringLiteral("Kelvane suite 0/"));
        ASSERT_TRUE(rig::copy_folder(QStringLiteral(ORVEX_APP_DIR), installation));
        application_dir = installation;
        prepare_copy();
        help_fixture::SetUp();
        route_offers();
    }
    void TearDown() override
    {
        // The restarted program, if the test did not end it.
        kill_process(installation + main_program, 5000);
        help_fixture::TearDown();
    }
    /// Before the kernel starts from the copy.
    virtual void prepare_copy() {}
    /// What the content server offers.
    virtual void route_offers()
    {

        // The newer suite brings its main program again, a file of its own and its version.
        QMap<QString, QByteArray> files;
        files.insert(main_program, rig::read_file(installation + main_program));
        files.insert(QStringLiteral("Data/added_in_9.txt"), "new in 9.0.0\n");
        files.insert(QStringLiteral("Data/Devices/ORVEX_II/version.ini"), "[General]\nversion=9.0.0\n");
        archive = make_package(m_root.path(), QStringLiteral("Suite_9.0.0.7z"), files, {main_program});
        ASSERT_FALSE(archive.isEmpty());
        const QByteArray bytes = rig::read_file(archive);

        rig::content_server &server = help_server();
        const QJsonObject update{{QStringLiteral("Hash"), md5_of(bytes)},
                                 {QStringLiteral("Size"), bytes.size()},
                                 {QStringLiteral("File"), server.url(page_path)}};
        const QJsonObject notes_link{{QStringLiteral("allLanguages"), server.url(notes_path)},
                                     {QStringLiteral("allLanguagesHash"), QStringLiteral("notes-9")}};
        server.route(QStringLiteral("POST"), search_path,
                     encrypted({{QStringLiteral("Software"), QJsonObject{{QStringLiteral("Version"), "9.0.0"},
                                                                         {QStringLiteral("JsonVersion"), "90"},
                                                                         {QStringLiteral("Update"), update}}},
                                {QStringLiteral("Hardware"), QJsonObject()},
                                {QStringLiteral("ReleaseTextNotesLink"), notes_link}}));
        server.route(QStringLiteral("GET"), page_path, plain(server.url(package_path) + u'\n'));
        server.route(QStringLiteral("GET"), package_path, QJsonObject{{QStringLiteral("body_file"), archive}});
        const QJsonObject notes{
            {QStringLiteral("Software"),
             QJsonObject{{QStringLiteral("Orvex II"),
                          QJsonObject{{QStringLiteral("9.0.0"),
                                       QJsonObject{{QStringLiteral("en"),
                                                    QJsonArray{QJsonObject{{QStringLiteral("Text"),
                                                                            QStringLiteral("Updates itself.")}}}}}}}}}},
            {QStringLiteral("Hardware"), QJsonObject()}};
        server.route(QStringLiteral("GET"), notes_path,
                     plain(QString::fromUtf8(QJsonDocument(notes).toJson(QJsonDocument::Compact))));
    }

    /// The kernel's event loop, as the main program runs it, until something quits it.
    bool run_until_quit()
    {
        bool timed_out = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            timed_out = true;
            QCoreApplication::quit();
        });
        limit.start(60000);
        QApplication::exec();
        return !timed_out;
    }

    /// Hands the prepared update to the updater and runs, as the main program does, until the
    /// updater has made it quit; the kernel is gone then.
    void hand_over(auto_updater_i *client)
    {
        ASSERT_TRUE(client->check_packages());
        ASSERT_TRUE(client->start_update());
        first_server = published_server_name();
        ASSERT_TRUE(run_until_quit()) << "the updater never asked the program to quit";
        kernel_fixture::TearDown();
    }
    /// Quits the restarted program as a second start would.
    void quit_restarted()
    {
        ASSERT_TRUE(rig::wait_until([&] { return published_server_name() != first_server; }));
        QLocalSocket socket;
        socket.connectToServer(local_socket_path(published_server_name()));
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(QByteArray::fromHex("ff00ffffffff"));
        ASSERT_TRUE(socket.waitForBytesWritten(5000));
        EXPECT_TRUE(rig::wait_until([&] { return !is_process_running(installation + main_program); }, 30000));
    }

    QTemporaryDir m_root;
    QString installation;
    QString archive;
    QString first_server;
};

TEST_F(self_update, the_suite_installs_its_newer_version_and_starts_again_with_it)
{
    auto *updater = dynamic_cast<auto_updater_c *>(kernel->auto_updater());
    ASSERT_NE(updater, nullptr);
    recording_listener listener;
    updater->add_listener(&listener);
    auto_updater_i *client = updater;
    const QString old_version = get_dll_version(suite);
    ASSERT_FALSE(old_version.isEmpty());
    ASSERT_NE(old_version, QLatin1String("9.0.0"));

    client->search_update(true);
    ASSERT_TRUE(rig::wait_until([&] { return listener.searches == 1; }));
    ASSERT_TRUE(client->has_update());

    // The change log of the offered version, over the main window.
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return QFileInfo::exists(change_log_c::notes_path()); }));
    post_message(MSG_SHOW_CHANGE_LOG, make_payload(qint16(suite)));
    ASSERT_TRUE(rig::wait_until([&] { return updater->change_log()->overlay() != nullptr; }));
    auto *ok = updater->change_log()->overlay()->findChild<QPushButton *>(QStringLiteral("btn_ok"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_TRUE(rig::wait_until([&] { return updater->change_log()->overlay() == nullptr; }));

    client->start_download();
    ASSERT_TRUE(rig::wait_until([&] { return !listener.finished.isEmpty(); }));
    ASSERT_TRUE(listener.finished.last());
    updater->remove_listener(&listener);
    hand_over(client);

    const QString restarted = installation + main_program;
    ASSERT_TRUE(rig::wait_until([&] { return recorded_suite_version(installation) == QLatin1String("9.0.0"); }, 60000))
        << rig::log_text(data_dir() + QStringLiteral("Log/UpgradeInstall")).toStdString();
    EXPECT_EQ(rig::read_file(installation + QStringLiteral("Data/added_in_9.txt")), "new in 9.0.0\n");
    EXPECT_TRUE(QFileInfo(restarted).isExecutable());

    // The copy's own program runs again, asks with its new version and removes the installation's
    // leftovers once the updater has ended.
    ASSERT_TRUE(rig::wait_until([&] { return is_process_running(restarted); }, 30000));
    ASSERT_TRUE(rig::wait_until(
        [&] {
            const auto searches = help_server().requests(search_path);
            return std::any_of(searches.cbegin(), searches.cend(), [](const rig::recorded_request &request) {
                return request.header(QStringLiteral("KVOXII-VERSION")) == QLatin1String("9.0.0");
            });
        },
        60000));
    ASSERT_TRUE(rig::wait_until([] { return !QDir(data_dir() + QStringLiteral("Install")).exists(); }, 30000));

    quit_restarted();
}

/// The copy lacks the sample devices' module, and a sample keyboard is connected.
class module_update : public self_update {
protected:
    void prepare_copy() override
    {
        ASSERT_TRUE(QDir(installation + module_folder).removeRecursively());
        // The restarted program inherits the simulated devices from the updater.
        simulator = rig::plug_simulated_devices("devices.sock", {"keyboard"});
        ASSERT_NE(simulator, nullptr);
    }
    void route_offers() override
    {
        const QString built = QStringLiteral(ORVEX_APP_DIR "/") + module_folder;
        // A package holds its files where they go in the installation.
        archive = make_package(m_root.path(), QStringLiteral("Sample_3.0.0.7z"),
                               {{module_folder + QStringLiteral("SampleModule.so"),
                                 rig::read_file(built + QStringLiteral("SampleModule.so"))},
                                {module_folder + QStringLiteral("Version.ini"), "[General]\nversion=3.0.0\n"}});
        ASSERT_FALSE(archive.isEmpty());
        const QByteArray bytes = rig::read_file(archive);
        rig::content_server &server = help_server();
        const QString page = QStringLiteral("/cdn/sample");
        const QString package = QStringLiteral("/files/Sample_3.0.0.7z");
        const QJsonObject dll{{QStringLiteral("Version"), QStringLiteral("3.0.0")},
                              {QStringLiteral("Hash"), md5_of(bytes)},
                              {QStringLiteral("Size"), bytes.size()},
                              {QStringLiteral("File"), server.url(page)}};
        const QJsonObject keyboard{
            {QStringLiteral("Autoupdate"), QJsonObject{{QStringLiteral("Version"), QStringLiteral("3.0")},
                                                       {QStringLiteral("JsonVersion"), QStringLiteral("30")},
                                                       {QStringLiteral("Dll"), dll}}}};
        server.route(
            QStringLiteral("POST"), search_path,
            encrypted({{QStringLiteral("Software"), QJsonObject()},
                       {QStringLiteral("Hardware"),
                        QJsonObject{{QStringLiteral("3a17"), QJsonObject{{QStringLiteral("1002"), keyboard}}}}}}));
        server.route(QStringLiteral("GET"), page, plain(server.url(package)));
        server.route(QStringLiteral("GET"), package, QJsonObject{{QStringLiteral("body_file"), archive}});
    }
    void TearDown() override
    {
        self_update::TearDown();
        qunsetenv("ORVEX_SIMULATED_DEVICES");
        simulator.reset();
    }

    const QString module_folder = QStringLiteral("Data/Devices/ORVEX_SAMPLE/");
    std::unique_ptr<rig::device_simulator> simulator;
};

TEST_F(module_update, a_device_without_its_module_gets_it_the_same_way_and_then_works)
{
    auto *updater = dynamic_cast<auto_updater_c *>(kernel->auto_updater());
    ASSERT_NE(updater, nullptr);
    recording_listener listener;
    updater->add_listener(&listener);
    auto_updater_i *client = updater;

    // The device searches by itself.
    ASSERT_TRUE(rig::wait_until([&] { return listener.searches > 0; }));
    ASSERT_TRUE(client->has_update());
    client->start_download();
    ASSERT_TRUE(rig::wait_until([&] { return !listener.finished.isEmpty(); }));
    ASSERT_TRUE(listener.finished.last());
    updater->remove_listener(&listener);
    hand_over(client);

    ASSERT_TRUE(rig::wait_until([&] { return QFileInfo::exists(installation + module_folder + "Version.ini"); }, 60000))
        << rig::log_text(data_dir() + QStringLiteral("Log/UpgradeInstall")).toStdString();
    EXPECT_EQ(rig::read_file(installation + module_folder + "SampleModule.so"),
              rig::read_file(QStringLiteral(ORVEX_APP_DIR "/") + module_folder + "SampleModule.so"));

    // The restarted program loads the module for the connected keyboard.
    const QString program_log = data_dir() + QStringLiteral("Log/OrvexII");
    ASSERT_TRUE(rig::wait_until(
        [&] {
            const QString text = rig::log_text(program_log);
            return text.contains(installation + module_folder + QStringLiteral("SampleModule.so")) &&
                   text.contains(QLatin1String("Start module success."));
        },
        60000))
        << rig::log_text(program_log).toStdString();
    quit_restarted();
}

}
