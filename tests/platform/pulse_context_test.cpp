// The connection to the sound server under the streams, the volumes and the endpoint formats.
#include "platform/linux/pulse_context.h"
#include "rig/sound_relay.h"
#include "rig/sound_server.h"
#include "rig/wait.h"

#include <QScopeGuard>
#include <atomic>
#include <gtest/gtest.h>

namespace {

using platform::linux_impl::pulse_context;
using namespace std::chrono_literals;

/// What a connection told its owner.
struct told {
    std::atomic<int> answers{0};
    std::atomic<int> failures{0};

    void listen(pulse_context &pulse)
    {
        pulse_context::lock held(pulse);
        pulse.on_answer([this] { ++answers; }, [this] { ++failures; });
    }
};

} // namespace

// A server that takes the connection and stands still past the attempt's limit is slow, not
// gone: the attempt is made anew, also once the server's queue of attempts that it has not taken
// is full and it refuses the next ones, and the server that goes on is answered, with no failure
// told.
TEST(pulse_context, an_attempt_that_runs_out_of_time_is_made_anew_until_the_server_answers)
{
    rig::sound_server sound;
    ASSERT_TRUE(sound.ready());
    sound.pause();
    auto resume = qScopeGuard([&] { sound.resume(); });
    told seen;
    pulse_context pulse("pulse context test", pulse_context::answer_limit, 200ms);
    seen.listen(pulse);
    // The queue holds six attempts: the eighth was refused at least once.
    ASSERT_TRUE(rig::wait_until([&] { return pulse.attempts() >= 8; }));
    EXPECT_EQ(seen.failures.load(), 0);
    EXPECT_FALSE(pulse.ready());

    sound.resume();
    resume.dismiss();
    ASSERT_TRUE(rig::wait_until([&] { return seen.answers.load() > 0; }));
    EXPECT_TRUE(pulse.ready());
    EXPECT_EQ(seen.failures.load(), 0);
    EXPECT_EQ(seen.answers.load(), 1);
}

// No server, or none on the socket named: the failure is told once and nothing is tried again.
TEST(pulse_context, a_server_that_is_not_there_is_not_asked_again)
{
    const QByteArray old = qgetenv("PULSE_SERVER");
    auto restore = qScopeGuard([&] {
        if (old.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", old);
    });
    for (const char *server : {"unix:/nonexistent/pa", "tcp:127.0.0.1:1"}) {
        qputenv("PULSE_SERVER", server);
        told seen;
        pulse_context pulse("pulse context test", pulse_context::answer_limit, 200ms);
        seen.listen(pulse);
        EXPECT_TRUE(rig::wait_until([&] { return seen.failures.load() > 0; })) << server;
        EXPECT_FALSE(pulse.wait_ready()) << server;
        EXPECT_EQ(pulse.attempts(), 1) << server;
        EXPECT_EQ(seen.failures.load(), 1) << server;
        EXPECT_EQ(seen.answers.load(), 0) << server;
    }
}

// Refused attempts after one ran out of time are made later each time, and never more often than
// attempts that the server takes and leaves unanswered: a server that has ended and left its
// socket behind is not asked every second for as long as the program runs.
TEST(pulse_context, refused_attempts_are_made_later_each_time_up_to_the_attempts_limit)
{
    struct step {
        std::chrono::milliseconds before, limit, after;
    };
    for (const step &one : {step{0ms, 30s, 1s}, step{1s, 30s, 2s}, step{8s, 30s, 16s}, step{16s, 30s, 30s},
                            step{30s, 30s, 30s}, step{0ms, 200ms, 200ms}, step{200ms, 200ms, 200ms}})
        EXPECT_EQ(pulse_context::after_refusal(one.before, one.limit), one.after)
            << one.before.count() << " ms before, " << one.limit.count() << " ms limit";
}

// libpulse gives a connection up by itself when the server takes it and answers nothing for its
// own 30 s: the server is slow, not gone. A new attempt follows, no failure is told, and the
// server that answers it is heard. The relay holds the first connection's greeting for good.
TEST(pulse_context, waits_out_libpulses_own_30_s_at_a_silent_server_and_makes_a_new_attempt)
{
    rig::sound_server sound;
    ASSERT_TRUE(sound.ready());
    rig::sound_relay relay(rig::sound_relay::auth);
    ASSERT_TRUE(relay.ready());
    const QByteArray server = qgetenv("PULSE_SERVER");
    auto restore = qScopeGuard([&] { qputenv("PULSE_SERVER", server); });
    qputenv("PULSE_SERVER", relay.address().toUtf8());
    told seen;
    // The attempt's own limit lies beyond libpulse's, which ends the first attempt.
    pulse_context pulse("pulse context test", pulse_context::answer_limit, 600s);
    seen.listen(pulse);
    ASSERT_TRUE(rig::wait_until([&] { return relay.holding(); }));
    ASSERT_TRUE(rig::wait_until([&] { return seen.answers.load() > 0 || seen.failures.load() > 0; }, 120000));
    EXPECT_EQ(seen.failures.load(), 0);
    EXPECT_EQ(pulse.attempts(), 2);
    EXPECT_TRUE(pulse.ready());
}
