// The program in a real tray on the virtual desktop.
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QDir>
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

} // namespace

TEST(tray, a_double_click_on_the_icon_opens_the_main_window)
{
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
    EXPECT_TRUE(rig::wait_until([] { return program_log_text().contains(QStringLiteral("Show main window.")); }));
    ASSERT_TRUE(orvex.terminate());
    EXPECT_EQ(orvex.exit_code(), 0) << orvex.output().toStdString();
}
