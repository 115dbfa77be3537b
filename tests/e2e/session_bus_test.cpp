// The main program on a session bus that accepts the connection and then stands still, as one
// does at a slow log-in: the program starts, shows itself and ends on request all the same.
#include "rig/buses.h"
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

const QString program_path = QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II");

QString program_log_text()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
}

QStringList windows_of(const QStringList &search)
{
    return rig::desktop_tool(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + search)
        .split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(session_bus, one_that_stands_still_holds_neither_the_start_nor_the_window_nor_the_quit)
{
    rig::virtual_desktop desktop(true);
    ASSERT_TRUE(desktop.ready());
    rig::bus bus{"DBUS_SESSION_BUS_ADDRESS"};
    ASSERT_TRUE(bus.ready());
    bus.pause();
    auto resume = qScopeGuard([&] { bus.resume(); });
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    rig::program orvex;
    ASSERT_TRUE(orvex.start(program_path, {QStringLiteral(" 0")}, environment));
    ASSERT_TRUE(rig::wait_until([] { return program_log_text().contains(QStringLiteral("Orvex kernel start")); }))
        << "the start goes on";
    ASSERT_TRUE(rig::wait_until([] {
        return program_log_text().contains(QStringLiteral("Try to start Kelvane Device Service.exe"));
    })) << "the local server listens before the device service starts";
    EXPECT_TRUE(program_log_text().contains(QStringLiteral("MainWindow::setup_raygun_crash_handler_SUCCESSFUL")));
    EXPECT_TRUE(program_log_text().contains(QStringLiteral("Create orvex system tray.")));
    // Without the bus the icon goes to the desktop's own tray.
    EXPECT_TRUE(rig::wait_until([&] {
        return !windows_of({QStringLiteral("--pid"), QString::number(orvex.pid())}).isEmpty();
    })) << "the tray icon is there";

    // A second start reaches the local server, which shows the window.
    QString output;
    EXPECT_EQ(rig::run(program_path, {}, &output), 0) << output.toStdString();
    EXPECT_TRUE(program_log_text().contains(QStringLiteral("Ready to open Orvex II UI.")));
    EXPECT_TRUE(rig::wait_until([] {
        return windows_of(
                   {QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Kelvane Orvex II$")})
                   .size() == 1;
    })) << "the window shows";
    desktop.screenshot(QStringLiteral("session_bus_standing_still"));

    bus.resume();
    EXPECT_TRUE(
        rig::wait_until([] { return program_log_text().contains(QStringLiteral("The session bus answers now.")); }));
    bus.pause();
    ASSERT_TRUE(orvex.terminate(10000)) << "a request to end is served while the bus stands still";
    EXPECT_FALSE(orvex.crashed());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
}
