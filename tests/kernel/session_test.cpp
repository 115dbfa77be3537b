#include "kernel/main_window.h"
#include "platform/session_events.h"
#include "rig/buses.h"
#include "rig/message_recorder.h"
#include "rig/qt_messages.h"
#include "rig/wait.h"
#include "shared/message_ids.h"
#include "shared/paths.h"

#include <QScopeGuard>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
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

// The watch looks its session up on a thread of its own; a session manager that stands still holds that
// thread in its call, and closing the watch must not wait for the call's end.
TEST(session, a_watch_closes_at_once_while_the_session_manager_answers_nothing)
{
    rig::mock_logind logind;
    ASSERT_TRUE(logind.ready());
    ASSERT_FALSE(logind.add_session(QStringLiteral("c1"), getuid()).isEmpty());
    logind.pause();
    std::atomic<bool> closed{false};
    std::atomic<bool> lost{false};
    bool opened = false;
    std::thread owner([&] {
        auto watch =
            platform::session_watch_i::install_session_manager([](platform::session_event) {}, [&] { lost = true; });
        opened = watch != nullptr;
        watch.reset();
        closed = true;
    });
    const bool in_time = rig::wait_until([&] { return closed.load(); });
    logind.resume();
    owner.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(in_time) << "closing the watch waited for the session manager";
    EXPECT_FALSE(lost) << "the owner that closes the watch is told of no lost session";
}

// The watch subscribes to its signals without waiting for the bus daemon's answers: opening it on a
// bus that stands still returns at once, and once the bus goes on the watch hears its session.
/// Raises this session's Lock until the watch hears one: the test can't tell when its subscriptions
/// are in, and a lock raised before its look-up is answered is taken for another session's.
static bool own_lock_heard(rig::mock_logind &logind, const QString &own, const std::atomic<int> &locks)
{
    return rig::wait_until([&] {
        logind.emit_signal(own, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {});
        return locks > 0;
    });
}

TEST(session, a_watch_opens_at_once_on_a_bus_that_stands_still_and_works_once_it_goes_on)
{
    rig::mock_logind logind;
    ASSERT_TRUE(logind.ready());
    const QString own = logind.add_session(QStringLiteral("c1"), getuid());
    ASSERT_FALSE(own.isEmpty());
    logind.pause_bus();
    std::atomic<bool> opened{false};
    std::atomic<int> locks{0};
    std::atomic<bool> lost{false};
    std::unique_ptr<platform::session_watch_i> watch;
    std::thread owner([&] {
        watch = platform::session_watch_i::install_session_manager(
            [&](platform::session_event event) {
                if (event == platform::session_event::locked)
                    ++locks;
            },
            [&] { lost = true; });
        opened = true;
    });
    const bool in_time = rig::wait_until([&] { return opened.load(); }, int(rig::stand_still_limit.count()));
    logind.resume_bus();
    owner.join();
    EXPECT_TRUE(in_time) << "opening the watch waited for the bus daemon";
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(own_lock_heard(logind, own, locks));
    EXPECT_FALSE(lost);
    watch.reset();
}

/// A watch of the session manager that counts this session's locks and notes a lost session.
static std::unique_ptr<platform::session_watch_i> counting_watch(std::atomic<int> &locks, std::atomic<bool> &lost)
{
    return platform::session_watch_i::install_session_manager(
        [&locks](platform::session_event event) {
            if (event == platform::session_event::locked)
                ++locks;
        },
        [&lost] { lost = true; });
}

// A bus that takes five subscriptions of a connection refuses the watch's sixth, Unlock: the watch
// goes on with the other five instead of losing its connection.
TEST(session, a_subscription_the_bus_refuses_leaves_the_watch_with_the_others)
{
    rig::mock_logind logind(5);
    ASSERT_TRUE(logind.ready());
    const QString own = logind.add_session(QStringLiteral("c1"), getuid());
    ASSERT_FALSE(own.isEmpty());
    std::atomic<int> locks{0};
    std::atomic<bool> lost{false};
    auto watch = counting_watch(locks, lost);
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(rig::wait_until([&] {
        return lost ||
               (logind.emit_signal(own, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {}) &&
                locks > 0);
    }));
    EXPECT_FALSE(lost) << "the refused subscription closed the watch's connection";
    EXPECT_GT(locks, 0);
}

// A session manager that stands still past the watch's limit on a call (5 s for each, two calls
// here) is asked again once it answers, not taken to know no session of this user.
TEST(session, a_session_manager_that_answers_late_is_asked_again_and_its_session_is_heard)
{
    rig::mock_logind logind;
    ASSERT_TRUE(logind.ready());
    const QString own = logind.add_session(QStringLiteral("c1"), getuid());
    ASSERT_FALSE(own.isEmpty());
    ASSERT_TRUE(logind.stand_still());
    auto answer = qScopeGuard([&] { logind.answer_again(); });
    std::atomic<int> locks{0};
    std::atomic<bool> lost{false};
    auto watch = counting_watch(locks, lost);
    ASSERT_TRUE(watch);
    EXPECT_FALSE(rig::wait_until([&] { return lost.load(); }, 12000))
        << "a session manager that did not answer is not one that knows no session (the mock "
        << (logind.running() ? "runs" : "has ended") << ")";
    logind.answer_again();
    EXPECT_TRUE(own_lock_heard(logind, own, locks)) << "this session's lock is heard as its own";
    EXPECT_FALSE(lost);
}

// The one test here that outlasts the bus library's own limit on a connection's answer (90 s):
// the system bus stands still for 95 s as the watch starts, and once it goes on the watch, on a
// connection made anew, hears its session.
TEST(session, a_bus_that_stood_still_for_95_s_past_the_librarys_limit_is_watched_once_it_goes_on)
{
    rig::mock_logind logind;
    ASSERT_TRUE(logind.ready());
    const QString own = logind.add_session(QStringLiteral("c1"), getuid());
    ASSERT_FALSE(own.isEmpty());
    logind.pause_bus();
    auto resume = qScopeGuard([&] { logind.resume_bus(); });
    std::atomic<int> locks{0};
    std::atomic<bool> lost{false};
    auto watch = counting_watch(locks, lost);
    ASSERT_TRUE(watch);
    // A wait for time, as the case is one of time.
    EXPECT_FALSE(rig::wait_until([&] { return lost.load(); }, 95000)) << "a bus that stands still is not one that went";
    logind.resume_bus();
    EXPECT_TRUE(own_lock_heard(logind, own, locks)) << "this session's lock is heard as its own";
    EXPECT_FALSE(lost);
}
