// The session watchdog with the real main program, a mock session manager and a virtual desktop.
#include "platform/processes.h"
#include "rig/buses.h"
#include "rig/desktop.h"
#include "rig/program.h"
#include "rig/socket_folder.h"
#include "rig/wait.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

const QString main_program = QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II");
const QString wardex_program = QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II Wardex");
const QString session_interface = QStringLiteral("org.freedesktop.login1.Session");

/// The processes of `path` in this test's session: other test programs run the same files.
std::vector<int> running(const QString &path)
{
    return platform::session_processes_running(path.toStdString());
}

/// The one process of `path`, once there is exactly one.
int the_one(const QString &path)
{
    std::vector<int> pids;
    return rig::wait_until([&] { return (pids = running(path)).size() == 1; }) ? pids.front() : 0;
}

QStringList arguments_of(int pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList parts = QString::fromLocal8Bit(file.readAll()).split(u'\0');
    parts.removeLast();
    parts.removeFirst();
    return parts;
}

int parent_of(int pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold blanks.
    const QString stat = QString::fromLocal8Bit(file.readAll());
    return stat.mid(stat.lastIndexOf(u')') + 2).section(u' ', 1, 1).toInt();
}

/// Gone, and reaped: no zombie is left either.
bool gone(int pid)
{
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

bool main_window_shown()
{
    return !rig::desktop_tool(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Kelvane Orvex II$")})
                .trimmed()
                .isEmpty();
}

QProcessEnvironment on_desktop()
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

/// The same user's session beside this one: a home, runtime and temporary folder of its own, and
/// no session manager, so that its own watchdog ends at once.
struct other_session {
    QProcessEnvironment environment() const
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(QLatin1String(variable));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + runtime.file("none"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    QTemporaryDir home;
    rig::socket_folder runtime, temporary;
};

class wardex : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(logind->ready());
        own = logind->add_session(QStringLiteral("c1"), getuid());
        ASSERT_FALSE(own.isEmpty());
        // The guide would open over the window at the first start.
        ASSERT_TRUE(
            write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1));
    }

    void TearDown() override
    {
        // What this test's session started, and nothing of the sessions beside it.
        for (int pid : running(main_program))
            platform::end_process(pid, std::chrono::seconds(10));
        for (int pid : running(wardex_program))
            platform::end_process(pid, std::chrono::seconds(5));
    }

    bool lock() { return logind->emit_signal(own, session_interface, QStringLiteral("Lock"), {}); }
    bool unlock() { return logind->emit_signal(own, session_interface, QStringLiteral("Unlock"), {}); }

    std::optional<rig::mock_logind> logind{std::in_place};
    QString own;
};

} // namespace

TEST_F(wardex, started_by_the_main_program_it_outlives_it_and_restarts_it_after_each_lock_as_it_was)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    // The user's program in another session, started first: it comes first among the user's.
    const other_session elsewhere;
    ASSERT_TRUE(elsewhere.home.isValid() && elsewhere.runtime.valid() && elsewhere.temporary.valid());
    rig::program other;
    ASSERT_TRUE(other.start(main_program, {QStringLiteral(" 0")}, elsewhere.environment()));
    rig::program orvex;
    ASSERT_TRUE(orvex.start(main_program, {}, on_desktop()));
    ASSERT_TRUE(rig::wait_until(main_window_shown));
    const int watchdog = the_one(wardex_program);
    ASSERT_NE(watchdog, 0) << "the main program starts it";
    EXPECT_NE(parent_of(watchdog), orvex.pid()) << "started detached";

    ASSERT_TRUE(lock());
    ASSERT_TRUE(orvex.wait_for_exit()) << "the lock closes the main program";
    EXPECT_EQ(orvex.exit_code(), 0) << "asked to end, it ends by itself";
    EXPECT_EQ(running(wardex_program), std::vector<int>{watchdog}) << "the watchdog stays";
    EXPECT_TRUE(other.running()) << "the other session's program stays: " << other.output().toStdString();

    ASSERT_TRUE(unlock());
    const int restarted = the_one(main_program);
    ASSERT_NE(restarted, 0);
    EXPECT_EQ(arguments_of(restarted), QStringList()) << "it showed its window, so it starts with it";
    EXPECT_TRUE(rig::wait_until(main_window_shown));
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("wardex_restarted_main_window")).isEmpty());
    EXPECT_TRUE(rig::wait_until([&] { return running(wardex_program) == std::vector<int>{watchdog}; }))
        << "the restarted program's watchdog gave way";

    ASSERT_TRUE(lock());
    EXPECT_TRUE(rig::wait_until([&] { return gone(restarted); })) << "the program it started is closed and reaped";
    ASSERT_TRUE(unlock());
    const int again = the_one(main_program);
    ASSERT_NE(again, 0);
    EXPECT_NE(again, restarted);
    EXPECT_EQ(arguments_of(again), QStringList());
    EXPECT_TRUE(rig::wait_until(main_window_shown));

    logind.reset();
    EXPECT_TRUE(rig::wait_until([&] { return gone(watchdog); })) << "it ends with the session manager";
    EXPECT_FALSE(gone(again)) << "the main program stays";
}

TEST_F(wardex, a_quick_unlock_keeps_the_program_and_a_program_in_the_tray_comes_back_to_the_tray)
{
    rig::virtual_desktop desktop(true);
    ASSERT_TRUE(desktop.ready());
    rig::program watchdog;
    ASSERT_TRUE(watchdog.start(wardex_program, {}, on_desktop()));
    ASSERT_TRUE(rig::wait_until([&] { return watchdog.output().contains(QStringLiteral("[session]A: WM_CREATE")); }));
    QString second;
    EXPECT_EQ(rig::run(wardex_program, {}, &second), 0);
    EXPECT_TRUE(second.contains(QStringLiteral("[session]A: ERROR_ALREADY_EXISTS"))) << second.toStdString();

    rig::program orvex;
    ASSERT_TRUE(orvex.start(main_program, {QStringLiteral(" 0")}, on_desktop()));
    ASSERT_TRUE(rig::wait_until([&] {
        return !rig::desktop_tool(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(orvex.pid())})
                    .trimmed()
                    .isEmpty();
    })) << "its tray icon is there";

    // Both at once, so that the unlock follows well within the 1500 ms after which the lock closes the
    // program, however loaded the machine is.
    ASSERT_TRUE(logind->emit_signals(own, session_interface, {QStringLiteral("Lock"), QStringLiteral("Unlock")}));
    ASSERT_TRUE(
        rig::wait_until([&] { return watchdog.output().contains(QStringLiteral("[session]A: WTS_SESSION_UNLOCK")); }));
    // The closing would come 1500 ms after the lock; twice that passes without it.
    EXPECT_FALSE(rig::wait_until([&] { return watchdog.output().contains(QStringLiteral("TIMER hit")); }, 3000));
    EXPECT_TRUE(orvex.running()) << "a quick unlock keeps the program";

    ASSERT_TRUE(lock());
    ASSERT_TRUE(orvex.wait_for_exit());
    ASSERT_TRUE(
        rig::wait_until([&] { return watchdog.output().contains(QStringLiteral("[session]A: B process closed")); }));
    for (const char *line :
         {"[session]A: TIMER hit", "[session]A: qt window count: 0", "[session]A: Didn't Find the window"})
        EXPECT_TRUE(watchdog.output().contains(QLatin1String(line))) << line << "\n" << watchdog.output().toStdString();
    ASSERT_TRUE(unlock());
    const int restarted = the_one(main_program);
    ASSERT_NE(restarted, 0);
    EXPECT_EQ(arguments_of(restarted), QStringList{QStringLiteral("0")}) << "it was in the tray";
    EXPECT_TRUE(rig::wait_until(
        [&] { return watchdog.output().contains(QStringLiteral("[session]A: target path: ") + main_program); }));

    ASSERT_TRUE(watchdog.terminate(5000));
    EXPECT_EQ(watchdog.exit_code(), 0);
    EXPECT_TRUE(watchdog.output().contains(QStringLiteral("[session]A: WM_DESTROY")));
    EXPECT_FALSE(gone(restarted)) << "the program it started runs on";
}
