// The updater program as the main program starts it: a prepared "Install/" folder and hand-over
// file of the test's own, the test playing the main program's local server.
#include "platform/install_record.h"
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "tools/updater/device_steps.h"
#include "tools/updater/install_sequence.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString updater_name = QStringLiteral("Kelvane Orvex II Updater");
const QString main_name = QStringLiteral("Kelvane Orvex II");

bool make_executable(const QString &path, const QByteArray &script)
{
    return rig::write_file(path, script) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

/// An installation, a data folder with its prepared update and the updater copied into it.
class updater_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = root.path() + QStringLiteral("/app/");
        data = root.path() + QStringLiteral("/data/");
        // The restarted main program leaves a mark.
        ASSERT_TRUE(make_executable(install + main_name, "#!/bin/sh\necho old > \"$0.started\"\n"));
        ASSERT_TRUE(rig::write_file(install + QStringLiteral("Data/Devices/keep.json"), "old"));
        ASSERT_TRUE(rig::write_file(install + QStringLiteral("crash.checkpoint"), "x"));
        ASSERT_TRUE(rig::write_file(install + QStringLiteral("Log/old.log"), "x"));
        ASSERT_TRUE(make_executable(prepared() + main_name, "#!/bin/sh\necho new > \"$0.started\"\n"));
        ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("data/devices/module.json"), "new"));
        ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("README"), "no dot"));
        ASSERT_TRUE(write_settings_string(prepared() + QStringLiteral("Data/Devices/ORVEX_II/version.ini"),
                                          QStringLiteral("version"), QStringLiteral("2.1.0")));
        ASSERT_TRUE(platform::set_install_value("Kelvane", "Kelvane Orvex II", "DisplayVersion", "2.0.0", true));
    }

    QString prepared() const { return data + QStringLiteral("Install/"); }

    void write_handover(const QString &install_path)
    {
        settings_file file(data + QStringLiteral("Setting/UpdateInstall.ini"));
        file.set_value({}, QStringLiteral("install_path"), install_path);
        file.set_value({}, QStringLiteral("my_docunment_orvex_path"), data);
        ASSERT_TRUE(file.sync());
        for (const QString &name : {updater_name, QStringLiteral("Depotra.so")})
            ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEX_APP_DIR "/") + name, prepared() + name));
    }

    /// Listens as the main program would and publishes the name where the updater looks, in a
    /// file whose name is written in other case, as a data folder brought from elsewhere may hold it.
    void listen()
    {
        const QString name = QStringLiteral("updater-test-%1").arg(QCoreApplication::applicationPid());
        QFile::remove(local_socket_path(name));
        ASSERT_TRUE(server.listen(local_socket_path(name)));
        settings_file names(data + QStringLiteral("Setting/orvex.ini"));
        names.set_value(QStringLiteral("local_server_name"), server_name_key, name);
        ASSERT_TRUE(names.sync());
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QLocalSocket::readyRead, [this] {
                received += peer->readAll();
                if (received.size() >= 6 && close_on_quit)
                    peer->disconnectFromServer();
            });
        });
    }

    /// With `signals_forbidden`, no signal that the updater sends reaches its process; with a
    /// `file_size_limit`, it writes no longer file, as on a full volume.
    int run_updater(bool signals_forbidden = false, qint64 file_size_limit = 0)
    {
        rig::program updater;
        if (signals_forbidden) {
            EXPECT_TRUE(updater.forbid_signals());
        }
        if (file_size_limit > 0)
            updater.limit_file_size(file_size_limit);
        EXPECT_TRUE(updater.start(prepared() + updater_name));
        EXPECT_TRUE(rig::wait_until(
            [&] {
                QCoreApplication::processEvents();
                return !updater.running();
            },
            60000))
            << updater.output().toStdString();
        EXPECT_FALSE(updater.crashed()) << updater.output().toStdString();
        return updater.exit_code();
    }

    QString log() const { return rig::log_text(data + QStringLiteral("Log/UpgradeInstall/")); }

    QTemporaryDir root;
    QString install;
    QString data;
    QLocalServer server;
    QLocalSocket *peer = nullptr;
    QByteArray received;
    bool close_on_quit = true;
};

TEST_F(updater_fixture, installs_the_update_and_starts_the_main_program_again)
{
    write_handover(install);
    listen();
    EXPECT_EQ(run_updater(), 0) << log().toStdString();
    EXPECT_EQ(received.toHex(), "ff00ffffffff");
    EXPECT_TRUE(rig::wait_until([&] { return QFileInfo::exists(install + main_name + QStringLiteral(".started")); }));
    EXPECT_EQ(rig::read_file(install + main_name + QStringLiteral(".started")), "new\n");
    EXPECT_TRUE(QFileInfo(install + main_name).isExecutable());
    // Folders are matched without regard to case, and every file counts, with or without a dot.
    EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/Devices/module.json")), "new");
    EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/Devices/keep.json")), "old");
    EXPECT_EQ(rig::read_file(install + QStringLiteral("README")), "no dot");
    EXPECT_FALSE(QDir(install + QStringLiteral("data")).exists());
    EXPECT_EQ(
        read_settings_string(install + QStringLiteral("Data/Devices/ORVEX_II/version.ini"), QStringLiteral("version")),
        QStringLiteral("2.1.0"));
    EXPECT_EQ(platform::install_value("Kelvane", "Kelvane Orvex II", "DisplayVersion"), "2.1.0");
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("crash.checkpoint")));
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Log")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Setting/UpdateInstall.ini")));
    EXPECT_TRUE(log().contains(QStringLiteral("Orvex updater initial finish.")));
}

TEST_F(updater_fixture, a_refused_hand_over_touches_nothing_and_asks_nobody_to_quit)
{
    for (const QString &install_path :
         QStringList{QStringLiteral("relative/"), root.path() + QStringLiteral("/missing/"),
                     data + QStringLiteral("Install/"), data}) {
        write_handover(install_path);
        listen();
        EXPECT_EQ(run_updater(), 1) << install_path.toStdString();
        EXPECT_TRUE(received.isEmpty());
        EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/Devices/keep.json")), "old");
        EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Data/Devices/module.json")));
        server.close();
        QFile::remove(prepared() + updater_name);
        QFile::remove(prepared() + QStringLiteral("Depotra.so"));
    }
}

TEST_F(updater_fixture, a_file_too_large_for_the_volume_fails_its_copy_and_is_told)
{
    const QByteArray large(1024 * 1024, 'x');
    ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("Data/large.bin"), large));
    write_handover(install);
    listen();
    EXPECT_EQ(run_updater(false, 256 * 1024), 1) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("On copy dir, copy file failed, source file = %1")
                                   .arg(prepared() + QStringLiteral("Data/large.bin"))))
        << log().toStdString();
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Data/large.bin")));
    EXPECT_EQ(platform::install_value("Kelvane", "Kelvane Orvex II", "DisplayVersion"), "2.0.0");
}

TEST_F(updater_fixture, without_a_main_program_listening_it_ends_without_installing)
{
    write_handover(install);
    // A socket file that nobody listens on any more, as a main program that died leaves it.
    const QString name = QStringLiteral("updater-stale-%1").arg(QCoreApplication::applicationPid());
    const QByteArray path = QFile::encodeName(local_socket_path(name));
    QFile::remove(local_socket_path(name));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    ASSERT_EQ(::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(descriptor);
    ASSERT_TRUE(QFileInfo::exists(local_socket_path(name)));
    settings_file names(data + QStringLiteral("Setting/ORVEX.ini"));
    names.set_value(QStringLiteral("local_server_name"), server_name_key, name);
    ASSERT_TRUE(names.sync());
    EXPECT_EQ(run_updater(), 0) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("IPC socket error : %1").arg(int(QLocalSocket::ConnectionRefusedError))));
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Data/Devices/module.json")));
    EXPECT_FALSE(QFileInfo::exists(install + main_name + QStringLiteral(".started")));
}

TEST_F(updater_fixture, another_error_before_the_connection_ends_it_without_installing)
{
    write_handover(install);
    // The name leads through a plain file, so the connection fails for another reason than a
    // missing server.
    const QString blocker = QStringLiteral("updater-blocker-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(rig::write_file(local_socket_path(blocker), "not a folder"));
    settings_file names(data + QStringLiteral("Setting/ORVEX.ini"));
    names.set_value(QStringLiteral("local_server_name"), server_name_key, QString(blocker + QStringLiteral("/socket")));
    ASSERT_TRUE(names.sync());
    EXPECT_EQ(run_updater(), 1) << log().toStdString();
    QFile::remove(local_socket_path(blocker));
    EXPECT_TRUE(log().contains(QStringLiteral("auto update: can't reach the main program")));
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Data/Devices/module.json")));
    EXPECT_FALSE(QFileInfo::exists(install + main_name + QStringLiteral(".started")));
}

TEST_F(updater_fixture, a_main_program_that_ignores_the_quit_is_forced_closed_and_its_namesake_survives)
{
    write_handover(install);
    close_on_quit = false;
    listen();
    // Stand-ins of the main program: one in the installation, one of the same name elsewhere.
    const QString elsewhere = root.path() + QStringLiteral("/other/") + main_name;
    QDir().mkpath(QFileInfo(elsewhere).path());
    ASSERT_TRUE(QFile::remove(install + main_name));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), install + main_name));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), elsewhere));
    QProcess stuck;
    QProcess namesake;
    stuck.start(install + main_name, {QStringLiteral("600")});
    namesake.start(elsewhere, {QStringLiteral("600")});
    ASSERT_TRUE(stuck.waitForStarted() && namesake.waitForStarted());
    // The connection drops when the process that held it is gone.
    QObject::connect(&stuck, &QProcess::finished, [this] {
        if (peer)
            peer->disconnectFromServer();
    });
    EXPECT_EQ(run_updater(), 0) << log().toStdString();
    EXPECT_EQ(stuck.state(), QProcess::NotRunning);
    EXPECT_EQ(namesake.state(), QProcess::Running);
    EXPECT_TRUE(log().contains(QStringLiteral("Stop Kelvane ORVEX II.exe failed. Try to force close it.")));
    EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/Devices/module.json")), "new");
    namesake.kill();
    namesake.waitForFinished();
}

// A main program that the updater may not end, as one of another user, is left running and the
// installation as it was: the updater tells of the failure and ends with 1.
TEST_F(updater_fixture, a_main_program_that_cannot_be_forced_closed_ends_it_with_1)
{
    write_handover(install);
    close_on_quit = false;
    listen();
    ASSERT_TRUE(QFile::remove(install + main_name));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), install + main_name));
    QProcess stuck;
    stuck.start(install + main_name, {QStringLiteral("600")});
    ASSERT_TRUE(stuck.waitForStarted());
    EXPECT_EQ(run_updater(true), 1) << log().toStdString();
    EXPECT_EQ(stuck.state(), QProcess::Running);
    EXPECT_TRUE(log().contains(QStringLiteral("Force close Kelvane ORVEX II.exe failed.")));
    EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/Devices/keep.json")), "old");
    EXPECT_FALSE(QFile::exists(install + QStringLiteral("Data/Devices/module.json")));
    stuck.kill();
    stuck.waitForFinished();
}

TEST_F(updater_fixture, a_crash_leaves_a_dump_named_by_its_time_in_the_updaters_own_dump_folder)
{
    const QString dumps = data_dir() + QStringLiteral("dmp/") + updater_name;
    QDir(dumps).removeRecursively();
    write_handover(install);
    close_on_quit = false;
    listen();
    rig::program updater;
    ASSERT_TRUE(updater.start(prepared() + updater_name));
    // Waiting for the main program to end, with nothing installed yet.
    ASSERT_TRUE(rig::wait_until([&] {
        QCoreApplication::processEvents();
        return received.size() >= 6;
    }));
    ASSERT_EQ(::kill(pid_t(updater.pid()), SIGSEGV), 0);
    ASSERT_TRUE(updater.wait_for_exit());
    EXPECT_TRUE(updater.crashed());
    EXPECT_EQ(rig::time_named_dumps(dumps).size(), 1) << QDir(dumps).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_TRUE(updater.output().contains(QStringLiteral("errCode: b\n"))) << updater.output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Data/Devices/module.json")));
}

TEST_F(updater_fixture, killed_midway_it_leaves_every_installed_file_whole)
{
    constexpr int files = 12;
    constexpr int size = 8 << 20;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("Data/blob%1.bin").arg(i);
        ASSERT_TRUE(rig::write_file(install + name, QByteArray(size, 'o')));
        ASSERT_TRUE(rig::write_file(prepared() + name, QByteArray(size, 'n')));
    }
    write_handover(install);
    listen();
    rig::program updater;
    ASSERT_TRUE(updater.start(prepared() + updater_name));
    // Killed as soon as the first new file is in place.
    ASSERT_TRUE(rig::wait_until(
        [&] {
            QCoreApplication::processEvents();
            for (int i = 0; i < files; ++i)
                if (rig::read_file(install + QStringLiteral("Data/blob%1.bin").arg(i)).startsWith('n'))
                    return true;
            return !updater.running();
        },
        60000));
    updater.kill();
    for (int i = 0; i < files; ++i) {
        const QByteArray bytes = rig::read_file(install + QStringLiteral("Data/blob%1.bin").arg(i));
        EXPECT_TRUE(bytes == QByteArray(size, 'o') || bytes == QByteArray(size, 'n')) << i;
    }
}

TEST_F(updater_fixture, its_window_shows_the_progress_on_the_desktop)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    // Two files go in; the third can't replace a folder and is tried again for two seconds.
    QDir(prepared()).removeRecursively();
    ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("a.json"), "a"));
    ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("b.json"), "b"));
    ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("c.json"), "c"));
    ASSERT_TRUE(QDir().mkpath(install + QStringLiteral("c.json/inside")));
    write_handover(install);
    close_on_quit = false;
    listen();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), desktop.display());
    rig::program updater;
    ASSERT_TRUE(updater.start(prepared() + updater_name, {}, environment));
    const auto shown = [&] {
        QString code;
        int exit_code = 1;
        code = rig::desktop_tool(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^MainWindow$")},
                                 &exit_code);
        return exit_code == 0;
    };
    ASSERT_TRUE(rig::wait_until([&] {
        QCoreApplication::processEvents();
        return peer && received.size() >= 6 && shown();
    }));
    desktop.screenshot(QStringLiteral("updater_waiting"));
    // A second start while one runs ends at once.
    EXPECT_EQ(rig::run(prepared() + updater_name, {}, nullptr, 30000), 0);
    EXPECT_EQ(log().count(QStringLiteral("Orvex updater initial finish.")), 1);
    peer->disconnectFromServer();
    ASSERT_TRUE(rig::wait_until([&] { return log().contains(QStringLiteral("On copy dir, copy file failed")); }));
    desktop.screenshot(QStringLiteral("updater_installing"));
    // A close request through the window manager doesn't end the installation.
    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^MainWindow$"),
                       QStringLiteral("windowactivate"), QStringLiteral("--sync"), QStringLiteral("key"),
                       QStringLiteral("alt+F4")});
    EXPECT_TRUE(rig::wait_until([&] { return log().contains(QStringLiteral("a close request is ignored")); }));
    ASSERT_TRUE(rig::wait_until([&] { return !updater.running(); }, 60000));
    EXPECT_EQ(updater.exit_code(), 1);
    EXPECT_EQ(rig::read_file(install + QStringLiteral("b.json")), "b");
    // Incomplete, yet the main program is started again.
    EXPECT_TRUE(rig::wait_until([&] { return QFileInfo::exists(install + main_name + QStringLiteral(".started")); }));
}

/// The install sequence called directly.
class sequence_fixture : public updater_fixture {
protected:
    install_sequence_c sequence()
    {
        return install_sequence_c(install, data, [this](qint16 p) { progress << p; });
    }
    QList<qint16> progress;
};

TEST_F(sequence_fixture, a_file_that_cannot_be_replaced_keeps_the_old_version_and_its_neighbours)
{
    const QString readme = install + QStringLiteral("README");
    // Where the new file should go: a folder, which can't be renamed over, or a file that its
    // user made read-only, which stays for root too.
    for (const bool read_only : {false, true}) {
        SCOPED_TRACE(read_only ? "read-only file" : "folder");
        if (read_only) {
            ASSERT_TRUE(QDir(readme).removeRecursively());
            ASSERT_TRUE(rig::write_file(readme, "mine"));
            ASSERT_TRUE(QFile::setPermissions(readme, QFile::ReadOwner | QFile::ReadGroup));
        } else {
            ASSERT_TRUE(QDir().mkpath(readme + QStringLiteral("/inside")));
        }
        progress.clear();
        install_sequence_c run = sequence();
        // The program log of this test program is not open: its lines go to the error output.
        testing::internal::CaptureStderr();
        EXPECT_EQ(run.run(), install_sequence_c::outcome::incomplete);
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(log.count(QStringLiteral("On copy dir, remove file failed, file = ") + readme), 1)
            << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("On copy dir, copy file failed, source file = ")), 20);
        if (read_only)
            EXPECT_EQ(rig::read_file(readme), "mine");
        else
            EXPECT_TRUE(QFileInfo::exists(readme + QStringLiteral("/inside")));
        EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/Devices/module.json")), "new");
        EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Data/Devices/ORVEX_II/version.ini")));
        EXPECT_EQ(platform::install_value("Kelvane", "Kelvane Orvex II", "DisplayVersion"), "2.0.0");
        EXPECT_TRUE(QFileInfo::exists(install + QStringLiteral("crash.checkpoint")));
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.first(), 0);
        EXPECT_EQ(progress.last(), 100);
        EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend()));
    }
}

TEST_F(sequence_fixture, a_file_the_package_stores_read_only_is_replaced_by_the_next_update)
{
    const QString prepared_readme = prepared() + QStringLiteral("README");
    const QString readme = install + QStringLiteral("README");
    for (const QByteArray content : {QByteArray("first"), QByteArray("second")}) {
        SCOPED_TRACE(content.toStdString());
        // The archive program keeps a member's read-only mode as it unpacks.
        QFile::remove(prepared_readme);
        ASSERT_TRUE(rig::write_file(prepared_readme, content));
        ASSERT_TRUE(QFile::setPermissions(prepared_readme, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        EXPECT_EQ(sequence().run(), install_sequence_c::outcome::installed);
        EXPECT_EQ(rig::read_file(readme), content);
        EXPECT_TRUE(QFile::permissions(readme).testFlag(QFile::WriteOwner));
        EXPECT_EQ(platform::install_value("Kelvane", "Kelvane Orvex II", "DisplayVersion"), "2.1.0");
    }
}

TEST_F(sequence_fixture, an_empty_update_installs_nothing_and_records_no_version)
{
    QDir(prepared()).removeRecursively();
    QDir().mkpath(prepared());
    install_sequence_c run = sequence();
    EXPECT_EQ(run.run(), install_sequence_c::outcome::incomplete);
    EXPECT_EQ(platform::install_value("Kelvane", "Kelvane Orvex II", "DisplayVersion"), "2.0.0");
    EXPECT_TRUE(QFileInfo::exists(install + QStringLiteral("Log/old.log")));
}

TEST_F(sequence_fixture, an_update_without_a_version_keeps_the_recorded_one)
{
    ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("Data/Devices/ORVEX_II/version.ini"), "[General]\n"));
    ASSERT_EQ(sequence().run(), install_sequence_c::outcome::installed);
    EXPECT_EQ(platform::install_value("Kelvane", "Kelvane Orvex II", "DisplayVersion"), "2.0.0");
}

TEST_F(sequence_fixture, a_main_program_that_still_saves_is_given_its_time_before_it_is_killed)
{
    // A stand-in that takes three seconds over its state once asked to end.
    const QString saved = root.path() + QStringLiteral("/saved");
    ASSERT_TRUE(QFile::remove(install + main_name));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/bash"), install + main_name));
    QProcess saving;
    saving.start(
        install + main_name,
        {QStringLiteral("-c"),
         QStringLiteral("trap 'sleep 3; echo saved > \"$0\"; exit 0' TERM; echo ready; while :; do sleep 0.1; done"),
         saved});
    ASSERT_TRUE(rig::wait_until([&] { return saving.waitForReadyRead(10) || saving.canReadLine(); }));
    ASSERT_EQ(sequence().run(), install_sequence_c::outcome::installed);
    EXPECT_EQ(rig::read_file(saved), "saved\n");
    saving.waitForFinished();
}

TEST_F(sequence_fixture, retired_items_go_only_from_inside_the_installation)
{
    // What the update brings again stays, with its folder.
    ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("data/MetaData/ORVEX_M1/pad.xml"), "new"));
    ASSERT_TRUE(rig::write_file(install + QStringLiteral("Data/MetaData/ORVEX_M1/old.xml"), "old"));
    // A folder of the installation that links elsewhere leads outside it.
    const QString outside = root.path() + QStringLiteral("/firmware/");
    ASSERT_TRUE(rig::write_file(outside + QStringLiteral("ORVEX_M1/3a4b_1001/KV_DONGLE.txt"), "x"));
    ASSERT_TRUE(QFile::link(outside, install + QStringLiteral("Data/Firmware")));
    ASSERT_EQ(sequence().run(), install_sequence_c::outcome::installed);
    EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/MetaData/ORVEX_M1/pad.xml")), "new");
    EXPECT_EQ(rig::read_file(install + QStringLiteral("Data/MetaData/ORVEX_M1/old.xml")), "old");
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("ORVEX_M1/3a4b_1001/KV_DONGLE.txt")));
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Log")));
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("crash.checkpoint")));

    // A data folder that lies where a retired module was is the user's, not the installation's.
    const QString user_data = install + QStringLiteral("Data/Devices/ORVEX_M1/");
    ASSERT_TRUE(rig::write_file(user_data + QStringLiteral("Setting/OrvexSettings.ini"), "x"));
    install_sequence_c(install, user_data, {}).remove_obsolete_items();
    EXPECT_TRUE(QFileInfo::exists(user_data + QStringLiteral("Setting/OrvexSettings.ini")));
}

TEST(updater_window, every_language_it_can_choose_has_its_catalogue)
{
    for (const char *name :
         {"chinese", "china", "danish", "english", "finnish", "france", "germany", "italian", "japanese", "korean",
          "polish", "portuguese", "russian", "spain", "swedish", "thai", "vietnamese"}) {
        QTranslator catalogue;
        EXPECT_TRUE(catalogue.load(QStringLiteral(":/translate/language/%1.qm").arg(QLatin1String(name)))) << name;
    }
}

TEST(device_steps, the_driver_listing_and_versions_are_read_with_care)
{
    EXPECT_EQ(device_steps_c::inf_from_listing(QStringLiteral("1 file from /x/oem3.inf")),
              QStringLiteral("/x/oem3.inf"));
    EXPECT_EQ(device_steps_c::inf_from_listing(QStringLiteral("listed from")), QString());
    QTemporaryDir folder;
    const QString inf = folder.path() + QStringLiteral("/a.inf");
    std::array<int, 4> version{};
    EXPECT_FALSE(device_steps_c::read_driver_version(inf, version));
    ASSERT_TRUE(rig::write_file(inf, "[Version]\nSignature=x\n"));
    ASSERT_TRUE(device_steps_c::read_driver_version(inf, version));
    EXPECT_EQ(version, (std::array<int, 4>{1, 0, 0, 1}));
    ASSERT_TRUE(rig::write_file(inf, "[Version]\nDriverVer=\"01/02/2024,1.2.x\"\n"));
    ASSERT_TRUE(device_steps_c::read_driver_version(inf, version));
    EXPECT_EQ(version, (std::array<int, 4>{1, 2, 0, 0}));
}

TEST_F(sequence_fixture, a_package_driver_script_runs_and_the_service_is_recorded)
{
    ASSERT_TRUE(make_executable(install + QStringLiteral("Kelvane Device Service"), "#!/bin/sh\n"));
    ASSERT_TRUE(make_executable(prepared() + QStringLiteral("Data/VirtualHID/install_driver"),
                                "#!/bin/sh\necho installed > \"$(dirname \"$0\")/ran\"\n"));
    ASSERT_TRUE(
        rig::write_file(install + QStringLiteral("Data/MetaData/pad/device_meta_data/pad.devicemetadata-ms"), "meta"));
    device_steps_c steps(install, data);
    steps.update_device_service_task();
    EXPECT_EQ(device_steps_c::device_service_task_command(),
              QStringLiteral("\"%1Kelvane Device Service\"").arg(install));
    steps.update_virtual_hid_driver();
    EXPECT_EQ(rig::read_file(prepared() + QStringLiteral("Data/VirtualHID/ran")), "installed\n");
    steps.copy_device_metadata();
    EXPECT_EQ(rig::read_file(steps.metadata_store() + QStringLiteral("pad.devicemetadata-ms")), "meta");
}

TEST_F(sequence_fixture, the_driver_tool_updates_only_to_a_newer_driver)
{
    const QString tool = install + QStringLiteral("Data/Thirdparty/Devcon/devcon");
    const QString installed_inf = root.path() + QStringLiteral("/system/oem7.inf");
    ASSERT_TRUE(
        make_executable(tool, QStringLiteral("#!/bin/sh\n"
                                             "if [ \"$1\" = driverfiles ]; then echo \"1 file from %1\"; fi\n"
                                             "if [ \"$1\" = update ]; then echo \"$2 $3\" >> \"$0.updates\"; fi\n")
                                  .arg(installed_inf)
                                  .toUtf8()));
    ASSERT_TRUE(rig::write_file(installed_inf, "[Version]\nDriverVer=10/30/2019,1.0.0.1\n"));
    const QString new_inf = prepared() + QStringLiteral("Data/VirtualHID/VirtualHID.inf");
    struct row {
        const char *version;
        bool updates;
    };
    for (const row &r : {row{"1.0.0.3", true}, row{"1.0.0.1", false}, row{"0.9.9.9", false}}) {
        QFile::remove(tool + QStringLiteral(".updates"));
        ASSERT_TRUE(rig::write_file(new_inf, QByteArray("[Version]\nDriverVer=01/01/2024,") + r.version + '\n'));
        device_steps_c(install, data).update_virtual_hid_driver();
        EXPECT_EQ(rig::read_file(tool + QStringLiteral(".updates")),
                  r.updates ? (new_inf + QStringLiteral(" Kelvane\\VirtualHID\n")).toUtf8() : QByteArray())
            << r.version;
    }
}

TEST_F(sequence_fixture, the_driver_tool_is_given_its_time_and_its_result_is_checked)
{
    program_log().open(data, QStringLiteral("UpgradeInstall"));
    const QString tool = install + QStringLiteral("Data/Thirdparty/Devcon/devcon");
    const QString installed_inf = root.path() + QStringLiteral("/system/oem7.inf");
    ASSERT_TRUE(rig::write_file(installed_inf, "[Version]\nDriverVer=10/30/2019,1.0.0.1\n"));
    ASSERT_TRUE(rig::write_file(prepared() + QStringLiteral("Data/VirtualHID/VirtualHID.inf"),
                                "[Version]\nDriverVer=01/01/2024,1.0.0.3\n"));
    struct row {
        const char *update; ///< what the tool does when asked to update
        bool finished;
    };
    // A tool that restarts the device and says so outlasts the first wait and must not be cut off.
    for (const row &r : {row{"echo 'Kelvane is still running'; sleep 4; touch \"$0.done\"", true},
                         row{"echo 'update failed'; touch \"$0.done\"; exit 2", false}}) {
        QFile::remove(tool + QStringLiteral(".done"));
        ASSERT_TRUE(make_executable(
            tool,
            QStringLiteral("#!/bin/sh\nif [ \"$1\" = driverfiles ]; then echo \"1 file from %1\"; exit 0; fi\n%2\n")
                .arg(installed_inf, QLatin1String(r.update))
                .toUtf8()));
        device_steps_c(install, data).update_virtual_hid_driver();
        EXPECT_TRUE(QFileInfo::exists(tool + QStringLiteral(".done"))) << r.update;
        EXPECT_EQ(log().count(QStringLiteral("Update Virtual HID driver finish, Vertion = 1.0.0.3")), 1) << r.update;
    }
    EXPECT_EQ(log().count(QStringLiteral("Update Virtual HID driver failed")), 1);
}

TEST_F(sequence_fixture, the_driver_script_runs_only_from_the_update_and_its_result_is_checked)
{
    program_log().open(data, QStringLiteral("UpgradeInstall"));
    const QString folder = prepared() + QStringLiteral("Data/VirtualHID/");
    // A folder of the update that links elsewhere leads outside it: the script there is refused.
    const QString outside = root.path() + QStringLiteral("/outside/");
    ASSERT_TRUE(make_executable(outside + QStringLiteral("install_driver"), "#!/bin/sh\ntouch \"$0.ran\"\n"));
    ASSERT_TRUE(QDir().mkpath(prepared() + QStringLiteral("Data")));
    ASSERT_TRUE(QFile::link(outside, QDir::cleanPath(folder)));
    device_steps_c(install, data).update_virtual_hid_driver();
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("install_driver.ran")));
    EXPECT_TRUE(log().contains(QStringLiteral("Refused to run")));

    ASSERT_TRUE(QFile::remove(QDir::cleanPath(folder)));
    ASSERT_TRUE(make_executable(folder + QStringLiteral("install_driver"), "#!/bin/sh\necho broken\nexit 3\n"));
    device_steps_c(install, data).update_virtual_hid_driver();
    EXPECT_TRUE(log().contains(QStringLiteral("Install new Virtual HID driver finish, result : broken")));
    EXPECT_TRUE(log().contains(QStringLiteral("Install new Virtual HID driver failed.")));
}

} // namespace
