// The program in a real tray on the virtual desktop.
#include "rig/desktop.h"
#include "rig/device_simulator.h"
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QString program_log_text()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
}

/// The program's tray icon window, once it is shown.
QString tray_icon_window(qint64 pid)
{
    const QStringList windows =
        rig::desktop_tool(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)})
            .split(u'\n', Qt::SkipEmptyParts);
    return windows.isEmpty() ? QString() : windows.first();
}

QRect window_geometry(const QString &window)
{
    QMap<QString, int> values;
    const QString shell = rig::desktop_tool(QStringLiteral("xdotool"),
                                            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    for (const QString &line : shell.split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")), values.value(QStringLiteral("WIDTH")),
            values.value(QStringLiteral("HEIGHT"))};
}

QStringList main_windows()
{
    return rig::desktop_tool(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("^Kelvane Orvex II$")})
        .split(u'\n', Qt::SkipEmptyParts);
}

/// Saves a screenshot once the window has that size (in the program's logical pixels, as every
/// size and offset here; the desktop tools and the screenshot work in the screen's) and its
/// content's dark ground is painted.
bool painted_at_size(const rig::virtual_desktop &desktop, const QString &window, const QSize &size, const QString &name)
{
    return rig::wait_until([&] {
        const QRect geometry = window_geometry(window);
        if (geometry.size() != rig::desktop_pixels(size))
            return false;
        const QImage shot(desktop.screenshot(name));
        return !shot.isNull() &&
               shot.pixelColor(geometry.topLeft() + rig::desktop_pixels(QPoint(400, 300))) == QColor(0x12, 0x15, 0x1A);
    });
}

/// Opens the plug-in manager's page from its side-bar button, above the macro plug-in's and the
/// Quickdeck plug-in's at the bottom; it covers the content.
void open_manager_page(const rig::virtual_desktop &desktop, const QString &window)
{
    constexpr int side_bar_button_height = 52;
    const QRect geometry = window_geometry(window);
    const int height = int(std::lround(geometry.height() / rig::desktop_scale()));
    const QPoint button = rig::desktop_pixels(QPoint(24, height - 48 - 26 - 2 * side_bar_button_height));
    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(button.x()),
                       QString::number(button.y()), QStringLiteral("click"), QStringLiteral("1")});
    QImage shot;
    EXPECT_TRUE(rig::wait_until([&] {
        shot = QImage(desktop.screenshot(QStringLiteral("main_window_plugin_manager")));
        // Dark where the headset's tile was.
        return !shot.isNull() &&
               shot.pixelColor(geometry.topLeft() + rig::desktop_pixels(QPoint(150, 520))) == QColor(0x12, 0x15, 0x1A);
    })) << "the manager's page covers the content";
}

/// The user closed the quick guide at an earlier start: it does not cover the window.
void quick_guide_seen()
{
    ASSERT_TRUE(write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1));
}

} // namespace

TEST(tray, a_double_click_on_the_icon_opens_the_main_window)
{
    quick_guide_seen();
    rig::virtual_desktop desktop(true);
    ASSERT_TRUE(desktop.ready());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    rig::program orvex;
    ASSERT_TRUE(orvex.start(QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II"), {QStringLiteral(" 0")}, environment));
    QString icon;
    ASSERT_TRUE(rig::wait_until([&] { return !(icon = tray_icon_window(orvex.pid())).isEmpty(); }));
    ASSERT_TRUE(rig::wait_until([] { return program_log_text().contains(QStringLiteral("Orvex kernel start")); }));
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("tray_icon")).isEmpty());

    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("8"),
                       QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                       QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    QStringList windows;
    ASSERT_TRUE(rig::wait_until([&] {
        windows = rig::desktop_tool(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^Kelvane Orvex II$")})
                      .split(u'\n', Qt::SkipEmptyParts);
        return windows.size() == 1;
    }));
    EXPECT_TRUE(painted_at_size(desktop, windows.first(), QSize(1200, 768), QStringLiteral("main_window_default")));
    rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), windows.first(),
                                                  QString::number(rig::desktop_pixels(QSize(1000, 600)).width()),
                                                  QString::number(rig::desktop_pixels(QSize(1000, 600)).height())});
    EXPECT_TRUE(painted_at_size(desktop, windows.first(), QSize(1024, 768), QStringLiteral("main_window_minimum")))
        << "no smaller than its minimum";
    ASSERT_TRUE(orvex.terminate());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
}

TEST(main_window, shows_a_tile_for_each_simulated_device)
{
    quick_guide_seen();
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    const QString socket = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("devices.sock"));
    rig::device_simulator simulator(socket.toStdString());
    ASSERT_TRUE(simulator.listening());
    for (const char *device : {"mouse", "keyboard", "headset"})
        ASSERT_TRUE(simulator.plug(device)) << device;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("ORVEX_SIMULATED_DEVICES"), socket);
    rig::program orvex;
    ASSERT_TRUE(orvex.start(QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II"), {}, environment));
    QStringList windows;
    ASSERT_TRUE(rig::wait_until([&] { return (windows = main_windows()).size() == 1; }));
    const QColor card(0x1A, 0x1F, 0x26);
    QImage shot;
    const QPoint keyboard_tile(700, 150), headset_tile(150, 520);
    const auto shows_tiles = [&](const QString &name) {
        const QRect geometry = window_geometry(windows.first());
        shot = QImage(desktop.screenshot(name));
        return !shot.isNull() && shot.pixelColor(geometry.topLeft() + rig::desktop_pixels(keyboard_tile)) == card &&
               shot.pixelColor(geometry.topLeft() + rig::desktop_pixels(headset_tile)) == card;
    };
    // The tiles follow the modules' loading: two in the first row, the third below.
    ASSERT_TRUE(rig::wait_until([&] { return shows_tiles(QStringLiteral("main_window_three_devices")); }));

    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), windows.first(),
                       QString::number(rig::desktop_pixels(keyboard_tile).x()),
                       QString::number(rig::desktop_pixels(keyboard_tile).y()), QStringLiteral("click"),
                       QStringLiteral("1")});
    EXPECT_TRUE(rig::wait_until([&] {
        const QRect geometry = window_geometry(windows.first());
        shot = QImage(desktop.screenshot(QStringLiteral("main_window_device_page")));
        return !shot.isNull() && shot.pixelColor(geometry.topLeft() + rig::desktop_pixels(headset_tile)) != card;
    })) << "the tile opens its device's page";
    ASSERT_TRUE(simulator.unplug("keyboard"));
    EXPECT_TRUE(rig::wait_until([&] {
        const QRect geometry = window_geometry(windows.first());
        shot = QImage(desktop.screenshot(QStringLiteral("main_window_after_unplug")));
        return !shot.isNull() && shot.pixelColor(geometry.topLeft() + rig::desktop_pixels(headset_tile)) == card;
    })) << "unplugging the shown device returns to the main page";
    open_manager_page(desktop, windows.first());
    ASSERT_TRUE(orvex.terminate());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
}

namespace {

/// Right-clicks the tray icon and waits for the pop-up of that height; saves a screenshot.
QString open_tray_popup(const rig::virtual_desktop &desktop, const QString &icon, int height, const QString &name)
{
    rig::desktop_tool(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("8"),
                       QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("3")});
    QString popup;
    const bool shown = rig::wait_until([&] {
        const QStringList windows =
            rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--name"), QStringLiteral("^Dialog$")})
                .split(u'\n', Qt::SkipEmptyParts);
        if (windows.size() != 1 || window_geometry(windows.first()).size() != rig::desktop_pixels(QSize(400, height)))
            return false;
        popup = windows.first();
        const QRect geometry = window_geometry(popup);
        const QImage shot(desktop.screenshot(name));
        // The pop-up's dark ground is painted, and it lies on the screen.
        return !shot.isNull() && shot.rect().contains(geometry) &&
               shot.pixelColor(geometry.bottomLeft() + rig::desktop_pixels(QPoint(30, -30))) == QColor(18, 21, 26);
    });
    return shown ? popup : QString();
}

bool popup_closed()
{
    return rig::wait_until([] {
        return rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--name"), QStringLiteral("^Dialog$")})
            .trimmed()
            .isEmpty();
    });
}

constexpr int system_tray_entry_pitch = 180;

int popup_height(int entries)
{
    return std::max(10, system_tray_entry_pitch * entries - 12) + 145;
}

} // namespace

TEST(tray, a_right_click_opens_the_popup_whose_badges_entries_and_quit_work)
{
    quick_guide_seen();
    rig::virtual_desktop desktop(true);
    ASSERT_TRUE(desktop.ready());
    const QString socket = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("devices.sock"));
    rig::device_simulator simulator(socket.toStdString());
    ASSERT_TRUE(simulator.listening());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("ORVEX_SIMULATED_DEVICES"), socket);
    rig::program orvex;
    ASSERT_TRUE(orvex.start(QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II"), {QStringLiteral(" 0")}, environment));
    QString icon;
    ASSERT_TRUE(rig::wait_until([&] { return !(icon = tray_icon_window(orvex.pid())).isEmpty(); }));
    // Plugged once the program's own icon is found, so that the mouse's battery icon comes second.
    ASSERT_TRUE(simulator.plug("mouse"));
    ASSERT_TRUE(rig::wait_until([] { return program_log_text().contains(QStringLiteral("Start module success")); }));

    // The mouse's battery icon joins the program's own in the tray.
    const auto visible_windows = [&] {
        return rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                             QStringLiteral("--pid"), QString::number(orvex.pid())})
            .split(u'\n', Qt::SkipEmptyParts)
            .size();
    };
    EXPECT_TRUE(rig::wait_until([&] { return visible_windows() == 2; })) << "a battery icon for the mouse";
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("tray_battery_icon")).isEmpty());

    QString popup = open_tray_popup(desktop, icon, popup_height(1), QStringLiteral("tray_popup_one_device"));
    ASSERT_FALSE(popup.isEmpty()) << "one entry for the mouse";
    rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(popup_closed()) << "Escape closes the pop-up";

    for (const char *device : {"keyboard", "headset"})
        ASSERT_TRUE(simulator.plug(device)) << device;
    ASSERT_TRUE(rig::wait_until([] { return program_log_text().count(QStringLiteral("Start module success")) >= 3; }));
    // The keyboard's and the headset's battery icons are in place, and the program's own no longer moves.
    ASSERT_TRUE(rig::wait_until([&] { return visible_windows() == 4; })) << "windows: " << visible_windows();
    popup = open_tray_popup(desktop, icon, popup_height(3), QStringLiteral("tray_popup_three_devices"));
    ASSERT_FALSE(popup.isEmpty()) << "one entry for each of the three families";

    // The mouse's profile bar: its current badge expands it, the third badge switches to that
    // profile. Clicks while the badges move are ignored, so the click is repeated until it counts.
    QRect geometry = window_geometry(popup);
    const auto click_at = [](const QPoint &at) {
        rig::desktop_tool(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                           QStringLiteral("click"), QStringLiteral("1")});
    };
    const auto switched_to = [&](int profile) {
        for (const auto &report : simulator.received("mouse"))
            if (report.kind == rig::received_report::output && report.bytes.size() >= 3 && report.bytes[0] == 0x11 &&
                report.bytes[1] == 0x01 && report.bytes[2] == profile)
                return true;
        return false;
    };
    // The window's margin, the content's margin, the header and its spacing, then the entry's top.
    const QPoint first_entry(10 + 16, 10 + 16 + 40 + 4);
    const QPoint first_badge = first_entry + QPoint(30, 116 + 26);
    click_at(geometry.topLeft() + rig::desktop_pixels(first_badge));
    EXPECT_TRUE(rig::wait_until([&] {
        click_at(geometry.topLeft() + rig::desktop_pixels(first_badge + QPoint(2 * 40, 0)));
        return switched_to(2);
    })) << "a badge switches the mouse's profile";
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("tray_popup_profile_switched")).isEmpty());

    // The keyboard's entry opens its page in the main window, which was closed.
    click_at(geometry.topLeft() + rig::desktop_pixels(first_entry + QPoint(40, system_tray_entry_pitch + 40)));
    EXPECT_TRUE(popup_closed()) << "the entry closes the pop-up";
    QStringList windows;
    ASSERT_TRUE(rig::wait_until([&] { return (windows = main_windows()).size() == 1; }));
    EXPECT_TRUE(rig::wait_until([&] {
        const QRect main = window_geometry(windows.first());
        const QImage shot(desktop.screenshot(QStringLiteral("tray_entry_device_page")));
        // Dark where the main page's headset tile would be.
        return !shot.isNull() &&
               shot.pixelColor(main.topLeft() + rig::desktop_pixels(QPoint(150, 520))) == QColor(0x12, 0x15, 0x1A);
    })) << "the keyboard's page is shown";

    popup = open_tray_popup(desktop, icon, popup_height(3), QStringLiteral("tray_popup_with_the_window_open"));
    ASSERT_FALSE(popup.isEmpty());
    geometry = window_geometry(popup);
    click_at(geometry.bottomLeft() + rig::desktop_pixels(QPoint(100, -40)));
    EXPECT_TRUE(orvex.wait_for_exit()) << "QUIT ends the program";
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
}
