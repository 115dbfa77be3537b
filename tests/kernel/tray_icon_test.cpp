// The tray icon's right click on the program's hidden window: each close forgets its pop-up at
// once, so that a click before the closed one's deletion builds a new one.
#include "kernel/main_window.h"
#include "kernel/tray/system_tray_fm.h"
#include "rig/qt_messages.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(tray_icon, a_closed_popup_is_forgotten_at_once_and_the_next_click_builds_one_that_stays)
{
    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
    // The offscreen platform has no tray to put the icon in.
    rig::expected_warning no_tray(QStringLiteral("systemTrayWindowChanged"));
    {
        MainWindow window;
        window.init();
        QPointer<system_tray_fm_c> first = window.tray_popup();
        ASSERT_TRUE(first);
        // Each pop-up runs its own loop while it shows: what the test does happens from inside it.
        QTimer::singleShot(0, first, [&] { first->close(); });
        window.iconActivated(QSystemTrayIcon::Context);
        ASSERT_TRUE(first) << "its deletion comes a moment later";
        EXPECT_EQ(window.tray_popup(), nullptr) << "the closed pop-up is not offered to the next click";

        // A click before that deletion builds a new one, which the deletion leaves alone.
        QPointer<system_tray_fm_c> second;
        bool stayed = false;
        QTimer::singleShot(0, &window, [&] {
            second = window.tray_popup();
            stayed = second && second != first && rig::wait_until([&] { return first.isNull(); }) &&
                     window.tray_popup() == second && second->isVisible();
            if (second)
                second->close();
        });
        window.iconActivated(QSystemTrayIcon::Context);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(rig::wait_until([&] { return second.isNull(); })) << "the second goes after its close too";
    }
    override_application_dir({});
}
