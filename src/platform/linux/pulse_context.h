#pragma once
// One connection to the sound server, on a loop thread of its own. libpulse calls back on that
// thread with the loop locked; everything else that touches the context takes the lock first.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace platform::linux_impl {

/// Lets go of an operation whose answer comes to its callback; null when it could not be asked.
inline void unref(pa_operation *op)
{
    if (op)
        pa_operation_unref(op);
}

class pulse_context {
public:
    /// How long a caller waits for an answer: short enough that a server that has stopped
    /// answering does not hold up a window.
    static constexpr std::chrono::milliseconds answer_limit{400};
    /// How long one attempt to connect waits for the server's first answer before it is made
    /// anew: libpulse's own limit, after which it gives the attempt up.
    static constexpr std::chrono::milliseconds first_answer_limit{30000};
    /// A server that stands still keeps the attempts that it has not taken in a short queue, and
    /// refuses more once it is full: an attempt refused after one ran out of time is made again
    /// this much later (or after `connect_limit`, if shorter), and each further refused one
    /// twice as late as the one before, up to `connect_limit`: no more often than a server that
    /// takes the attempts and stands still is asked anyway, also where it has ended meanwhile
    /// and left its socket behind.
    static constexpr std::chrono::milliseconds queue_full_delay{1000};
    /// How long after a refusal, `before` after the one before it (zero for the first), the next
    /// attempt is made.
    static std::chrono::milliseconds after_refusal(std::chrono::milliseconds before,
                                                   std::chrono::milliseconds connect_limit)
    {
        return std::min(before.count() ? 2 * before : queue_full_delay, connect_limit);
    }

    /// Starts connecting and returns at once; a server that is slow to accept is waited for
    /// without end (an attempt that runs out of time, by `connect_limit` or by libpulse's own
    /// limit, is made anew, and so is one refused after that), and one that refuses from the
    /// first, or none, leaves the connection failed. Every `wait` waits no longer than `limit`.
    explicit pulse_context(const char *client_name, std::chrono::milliseconds limit = answer_limit,
                           std::chrono::milliseconds connect_limit = first_answer_limit);
    ~pulse_context();

    pulse_context(const pulse_context &) = delete;
    pulse_context &operator=(const pulse_context &) = delete;

    /// False when no sound server answered or the connection has been lost since.
    bool ready() const;
    /// Waits until the connection is ready or has failed, or the limit has passed (false). A
    /// connection still pending then counts as a wait that ran out: it goes on, and `on_answer`
    /// tells when it is ready.
    bool wait_ready();

    /// Holds the loop's lock for as long as it lives. Not to be taken on the loop thread.
    class lock {
    public:
        explicit lock(const pulse_context &c) : m_loop(c.m_loop)
        {
            if (m_loop)
                pa_threaded_mainloop_lock(m_loop);
        }
        ~lock()
        {
            if (m_loop)
                pa_threaded_mainloop_unlock(m_loop);
        }
        lock(const lock &) = delete;
        lock &operator=(const lock &) = delete;

    private:
        pa_threaded_mainloop *m_loop;
    };

    pa_context *context() const { return m_context; }

    /// Waits, lock held, until `op` is done and releases it. Its callback must call `signal`.
    /// False when the connection failed meanwhile or the server gave no answer within the limit
    /// (the operation is then cancelled, and its callback is never called). Once a wait has run
    /// out, the next ones give up at once, until the server answers again.
    bool wait(pa_operation *op);
    /// Wakes a `wait`; for the callbacks of the operations it waits for.
    void signal() const;

    /// From any thread but the loop's: every wait, the one under way and those to come, ends at
    /// once as one that ran out, so that an owner that is ending is held up by no server.
    void stop_waiting();
    /// True once `stop_waiting` was called. Lock held.
    bool stopped() const { return m_stopped; }
    /// How many times the connection was begun: more than once after attempts ran out of time.
    int attempts() const;

    /// Subscribes to `mask` (PA_SUBSCRIPTION_MASK_*) and calls `on_event` on the loop thread,
    /// lock held, with each event's facility and type bits and the object's index. Replaces an
    /// earlier subscription. Lock held by the caller.
    bool subscribe(pa_subscription_mask_t mask, std::function<void(pa_subscription_event_type_t, uint32_t)> on_event);
    /// The same without waiting for the server to take it; also on the loop thread. False when
    /// it could not be asked.
    bool subscribe_unwaited(pa_subscription_mask_t mask,
                            std::function<void(pa_subscription_event_type_t, uint32_t)> on_event);

    /// Calls `on_answer`, lock held, once the connection is ready, and again each time the server
    /// answers after a wait ran out, so that what was answered with nothing meanwhile can be told
    /// anew. Calls `on_failed`, lock held, once, when the connection fails or is lost (an attempt
    /// that ran out of time has not failed: it is begun anew). Both run on
    /// the loop thread, or at once on this one for a state that the connection is in already.
    /// Lock held by the caller.
    void on_answer(std::function<void()> on_answer, std::function<void()> on_failed = {});

private:
    /// Begins an attempt on a new context. False when it could not be begun.
    bool connect();
    /// Loop thread, lock held: the attempt before ran out of time or was refused after that;
    /// another one is begun.
    void connect_again();
    /// Loop thread, lock held: another attempt begins after `delay`.
    void connect_again_after(std::chrono::milliseconds delay);
    /// Loop thread, lock held: the attempt's own limit is no longer needed.
    void forget_connect_timer();
    /// Lock held: ready, or failed for good (an attempt that is begun anew has not).
    bool settled() const;
    /// Lock held: waits until `done` holds, or the limit has passed (false).
    bool wait_until(const std::function<bool()> &done);
    /// Lock held: asks the server something small, whose answer tells that it answers again.
    void probe();
    /// Lock held: the subscription's events go to `on_event`.
    void listen(std::function<void(pa_subscription_event_type_t, uint32_t)> on_event);
    /// Lock held: tells `on_answer` or `on_failed` what the connection's state says, where it has
    /// not yet been told.
    void tell_state();

    static void on_state(pa_context *c, void *self);
    static void on_subscription(pa_context *c, pa_subscription_event_type_t t, uint32_t index, void *self);

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    std::string m_client_name;
    std::atomic<bool> m_running = false; ///< connecting, or connected, with the loop running
    std::chrono::milliseconds m_limit;
    std::chrono::milliseconds m_connect_limit;
    pa_time_event *m_connect_timer = nullptr; ///< the attempt's own limit; loop thread
    pa_time_event *m_again = nullptr;         ///< another attempt is due; lock held
    bool m_was_ready = false;                 ///< lock held
    bool m_slow = false;                      ///< an attempt ran out of time; lock held
    /// How long after the last refusal the attempt after it was made; zero once one was taken
    /// and ran out of time. Lock held.
    std::chrono::milliseconds m_refused_delay{0};
    int m_attempts = 0;        ///< lock held
    bool m_stopped = false;    ///< lock held
    bool m_unanswered = false; ///< a wait ran out, and the server has not answered since; lock held
    std::function<void(pa_subscription_event_type_t, uint32_t)> m_on_event;
    bool m_answer_told = false; ///< `on_answer` has heard of the ready connection; lock held
    bool m_failure_told = false;
    std::function<void()> m_on_answer;
    std::function<void()> m_on_failed;
};

}
