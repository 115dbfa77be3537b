// The main program as a user starts it: one instance, the tray, the hand-over and the stop.
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/program.h"
#include "rig/session_manager.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/instance_lock.h"

namespace {

const QString program_name = QStringLiteral("Kelvane Orvex II");

QString program_path(const QString &folder = QStringLiteral(ORVEX_APP_DIR))
{
    return folder + u'/' + program_name;
}

/// Everything the program logged so far.
QString program_log_text()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
}

bool logged(const QString &line, int times = 1)
{
    return program_log_text().count(line) >= times;
}

/// The lines of the log that hold any of `lines`, in their order.
QStringList logged_in_order(const QStringList &lines)
{
    QStringList found;
    for (const QString &entry : program_log_text().split(QStringLiteral("\r\n")))
        for (const QString &line : lines)
            if (entry.endsWith(u' ' + line))
                found.append(line);
    return found;
}

/// Starts the program in the tray and waits until its server listens.
bool start_in_tray(rig::program &orvex, int start_number = 1, const QString &folder = QStringLiteral(ORVEX_APP_DIR),
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return orvex.start(program_path(folder), {QStringLiteral(" 0")}, environment) &&
           rig::wait_until([&] { return logged(QStringLiteral("Orvex kernel start"), start_number); }) &&
           rig::wait_until([] { return QDir(setting_dir()).exists(QStringLiteral("ORVEX.ini")); }) &&
           rig::wait_until(
               [&] { return logged(QStringLiteral("Try to start Kelvane Device Service.exe"), start_number); });
}

QString server_name()
{
    return settings_file(setting_dir(), QStringLiteral("ORVEX.ini"))
        .value(QStringLiteral("local_server_name"), QStringLiteral("kv_orvex_ii"))
        .toString();
}

/// The visible windows of the main window on the current display.
QStringList main_windows()
{
    return rig::desktop_tool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("^Kelvane Orvex II$")})
        .split(u'\n', Qt::SkipEmptyParts);
}

const QStringList start_lines = {QStringLiteral("Orvex kernel start"),
                                 QStringLiteral("Initial Quillet module success."),
                                 QStringLiteral("Initial translator mgr success."),
                                 QStringLiteral("Initial light effect module success."),
                                 QStringLiteral("Initial macro manager."),
                                 QStringLiteral("Initial macro manager finish."),
                                 QStringLiteral("Initial plugin manager...."),
                                 QStringLiteral("Initial plugin manager success."),
                                 QStringLiteral("Orvex prepare initial HID detector."),
                                 QStringLiteral("Orvex initial HID detector finish."),
                                 QStringLiteral("Try to start Kelvane Device Service.exe by QProcess.")};

const QStringList stop_lines = {QStringLiteral("Release Orvex 1 IPC socket"),
                                QStringLiteral("Release m_process_detecter"),
                                QStringLiteral("Stop Kelvane Device Service.exe finish"),
                                QStringLiteral("Stop Kelvane device service process finish"),
                                QStringLiteral("Prepare release devices"),
                                QStringLiteral("Release devices finish"),
                                QStringLiteral("Prepare unload dlls."),
                                QStringLiteral("Unload dlls finish."),
                                QStringLiteral("Release updater log finish"),
                                QStringLiteral("Orvex kernel end")};

} // namespace

TEST(program, stays_in_the_tray_hands_over_to_a_second_start_and_survives_being_killed)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    rig::program orvex;
    ASSERT_TRUE(start_in_tray(orvex, 1, QStringLiteral(ORVEX_APP_DIR), environment));
    EXPECT_TRUE(main_windows().isEmpty()) << "an argument keeps the window closed";

    QString output;
    EXPECT_EQ(rig::run(program_path(), {}, &output), 0) << output.toStdString();
    ASSERT_TRUE(rig::wait_until([] { return main_windows().size() == 1; }));
    EXPECT_TRUE(logged(QStringLiteral("Ready to open Orvex II UI.")));
    EXPECT_EQ(rig::run(program_path(), {}, &output), 0) << output.toStdString();
    EXPECT_EQ(main_windows().size(), 1) << "a further start shows the same window";

    orvex.kill();
    rig::program again;
    ASSERT_TRUE(start_in_tray(again, 2)) << "a killed instance leaves no lock behind";
    ASSERT_TRUE(again.terminate());
    EXPECT_FALSE(again.crashed());
    EXPECT_EQ(again.exit_code(), 0) << again.output().toStdString();
    EXPECT_EQ(logged_in_order(stop_lines), stop_lines);
}

TEST(program, the_quit_frame_ends_it_normally)
{
    rig::program orvex;
    ASSERT_TRUE(start_in_tray(orvex));
    QLocalSocket updater;
    updater.connectToServer(local_socket_path(server_name()));
    ASSERT_TRUE(updater.waitForConnected(10000));
    updater.write(make_payload(qint16(-256), QByteArray()));
    updater.waitForBytesWritten(10000);
    ASSERT_TRUE(orvex.wait_for_exit());
    EXPECT_FALSE(orvex.crashed());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
    EXPECT_EQ(logged_in_order(start_lines), start_lines);
    EXPECT_EQ(logged_in_order(stop_lines), stop_lines);
}

TEST(program, a_log_out_with_the_window_open_is_neither_cancelled_nor_held)
{
    // The desktop's session manager asks the program to save itself for a log-out, allowing it to
    // ask the user, then tells it to end: it answers at once that it is done, asks nothing, and
    // ends through its normal stop.
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    rig::session_manager session;
    ASSERT_TRUE(session.ready());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("SESSION_MANAGER"), session.address());
    rig::program orvex;
    ASSERT_TRUE(orvex.start(program_path(), {}, environment));
    ASSERT_TRUE(rig::wait_until([&] { return session.registered() == 1 && main_windows().size() == 1; }))
        << orvex.output().toStdString();

    session.ask_to_save_for_shutdown();
    ASSERT_TRUE(rig::wait_until([&] { return session.saves_done() == 1; }));
    EXPECT_EQ(session.saves_failed(), 0);
    EXPECT_EQ(session.interaction_requests(), 0);
    EXPECT_EQ(session.log_outs_cancelled(), 0);

    session.tell_to_die();
    ASSERT_TRUE(rig::wait_until([&] { return !orvex.running(); })) << "the program outlives its session";
    EXPECT_FALSE(orvex.crashed());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
    EXPECT_EQ(logged_in_order(stop_lines), stop_lines);
}

TEST(program, starts_and_stops_without_any_of_its_libraries)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(program_path(), program_path(folder.path())));
    rig::program orvex;
    ASSERT_TRUE(start_in_tray(orvex, 1, folder.path()));
    ASSERT_TRUE(orvex.terminate());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
    for (const char *line :
         {"Initial Quillet module failed.", "Initial translator mgr failed.", "Initial light effect module failed.",
          "Initial plugin manager module failed.", "Orvex kernel end"})
        EXPECT_TRUE(logged(QLatin1String(line))) << line;
}

TEST(program, a_second_start_without_a_running_instance_to_reach_ends_with_one_line)
{
    // Holding the instance lock makes the program a second instance, with nobody to hand over to.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("ZorvikOrvex2_sharedmemKey"), QCryptographicHash::Sha1).toHex());
    auto lock = platform::instance_lock_i::take(key.toStdString());
    ASSERT_TRUE(lock && lock->holds());
    struct row {
        const char *settings; ///< the content of ORVEX.ini, or null for none
        const char *line;
    };
    const row rows[] = {
        {nullptr, "Can't find "},
        {"[local_server_name]\nkv_orvex_ii=\n", "OrvexII LocalServer name's length is 0!!"},
        {"[local_server_name]\nkv_orvex_ii=kv_orvex_ii_1\n", "Can't connect to Orvex II's LocalServer"},
    };
    for (const auto &r : rows) {
        if (r.settings) {
            ASSERT_TRUE(rig::write_file(setting_dir() + QStringLiteral("ORVEX.ini"), r.settings));
        }
        const int lines_before = program_log_text().count(u'\n');
        QString output;
        EXPECT_EQ(rig::run(program_path(), {}, &output), 0) << output.toStdString();
        EXPECT_TRUE(logged(QLatin1String(r.line))) << r.line;
        EXPECT_EQ(program_log_text().count(u'\n'), lines_before + 1) << r.line;
    }
}
