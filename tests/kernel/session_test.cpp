#include "kernel/main_window.h"
#include "rig/buses.h"
#include "rig/message_recorder.h"
#include "rig/qt_messages.h"
#include "rig/wait.h"
#include "shared/message_ids.h"
#include "shared/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(session, lock_unlock_and_resume_from_the_session_manager_post_their_messages)
{
    rig::mock_logind logind;
    ASSERT_TRUE(logind.ready());
    const QString own = logind.add_session(QStringLiteral("c1"), getuid());
    ASSERT_FALSE(own.isEmpty());
    const QString other = logind.add_session(QStringLiteral("c2"), getuid() + 1);

    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
    // The offscreen platform has no tray to put the icon in.
    rig::expected_warning no_tray(QStringLiteral("systemTrayWindowChanged"));
    {
        MainWindow window;
        window.init();
        rig::message_recorder recorder{MSG_SESSION_LOCKED, MSG_SESSION_UNLOCKED, MSG_SYSTEM_RESUMED};
        const QString manager = QStringLiteral("/org/freedesktop/login1");
        const QString session_interface = QStringLiteral("org.freedesktop.login1.Session");
        ASSERT_TRUE(logind.emit_signal(other, session_interface, QStringLiteral("Lock"), {}));
        ASSERT_TRUE(logind.emit_signal(own, session_interface, QStringLiteral("Lock"), {}));
        ASSERT_TRUE(logind.emit_signal(own, session_interface, QStringLiteral("Unlock"), {}));
        ASSERT_TRUE(logind.emit_signal(other, session_interface, QStringLiteral("Unlock"), {}));
        ASSERT_TRUE(logind.emit_signal(manager, QStringLiteral("org.freedesktop.login1.Manager"),
                                       QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true}));
        ASSERT_TRUE(logind.emit_signal(manager, QStringLiteral("org.freedesktop.login1.Manager"),
                                       QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {false}));
        ASSERT_TRUE(rig::wait_until([&] { return recorder.received.size() >= 4; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.ids(),
                  (QList<u32>{MSG_SESSION_LOCKED, MSG_SESSION_UNLOCKED, MSG_SESSION_LOCKED, MSG_SYSTEM_RESUMED}))
            << "another session's lock and the suspend itself post nothing; its unlock puts this one behind";
    }
    override_application_dir({});
}
