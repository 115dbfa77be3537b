#include "platform/linux/pulse_context.h"

namespace platform::linux_impl {

pulse_context::pulse_context(const char *client_name, std::chrono::milliseconds limit,
                             std::chrono::milliseconds connect_limit)
    : m_client_name(client_name), m_limit(limit), m_connect_limit(connect_limit)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || !connect())
        return;
    // Before the loop runs: its thread reads it.
    m_running = true;
    if (pa_threaded_mainloop_start(m_loop) < 0)
        m_running = false;
}

bool pulse_context::connect()
{
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, m_client_name.c_str());
    pa_context *fresh =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), m_client_name.c_str(), props);
    pa_proplist_free(props);
    if (!fresh)
        return false;
    if (m_context) {
        // The attempt before, which ran out of time or was refused; the server sees it closed once
        // it goes on.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    m_context = fresh;
    ++m_attempts;
    pa_context_set_state_callback(m_context, &pulse_context::on_state, this);
    // No autospawn: a missing server is reported, never started behind the user's back.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    const auto usec = pa_usec_t(std::chrono::microseconds(m_connect_limit).count());
    m_connect_timer = pa_context_rttime_new(
        m_context, pa_rtclock_now() + usec,
        [](pa_mainloop_api *, pa_time_event *, const timeval *, void *self) {
            auto *me = static_cast<pulse_context *>(self);
            me->forget_connect_timer();
            const pa_context_state_t s = pa_context_get_state(me->m_context);
            if (s != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(s)) {
                me->m_slow = true;
                me->m_refused_delay = std::chrono::milliseconds(0);
                me->connect_again();
            }
        },
        this);
    return true;
}

void pulse_context::connect_again()
{
    forget_connect_timer();
    // An attempt that can't be begun is a failure, told as such unless it is to be made again.
    if (!connect()) {
        signal();
        tell_state();
    }
}

void pulse_context::connect_again_after(std::chrono::milliseconds delay)
{
    if (m_again)
        return;
    const auto usec = pa_usec_t(std::chrono::microseconds(delay).count());
    m_again = pa_context_rttime_new(
        m_context, pa_rtclock_now() + usec,
        [](pa_mainloop_api *api, pa_time_event *event, const timeval *, void *self) {
            api->time_free(event);
            auto *me = static_cast<pulse_context *>(self);
            me->m_again = nullptr;
            me->connect_again();
        },
        this);
}

void pulse_context::forget_connect_timer()
{
    if (!m_connect_timer)
        return;
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
    api->time_free(m_connect_timer);
    m_connect_timer = nullptr;
}

bool pulse_context::settled() const
{
    const pa_context_state_t s = pa_context_get_state(m_context);
    return s == PA_CONTEXT_READY || (!PA_CONTEXT_IS_GOOD(s) && !m_again);
}

pulse_context::~pulse_context()
{
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

bool pulse_context::ready() const
{
    if (!m_running)
        return false;
    lock held(*this);
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

bool pulse_context::wait_ready()
{
    if (!m_running)
        return false;
    lock held(*this);
    const bool answered = m_stopped || (!m_unanswered && wait_until([this] { return settled(); }));
    // A server that takes the connection but does not answer yet: the connection goes on.
    if (!answered)
        m_unanswered = true;
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

void pulse_context::on_answer(std::function<void()> on_answer, std::function<void()> on_failed)
{
    m_on_answer = std::move(on_answer);
    m_on_failed = std::move(on_failed);
    tell_state();
}

void pulse_context::tell_state()
{
    // An attempt that ran out of time is no failure: the next one is about to begin.
    if (m_again)
        return;
    const pa_context_state_t s = m_running ? pa_context_get_state(m_context) : PA_CONTEXT_FAILED;
    if (s == PA_CONTEXT_READY) {
        // Ready after a wait for it ran out: the server answers.
        m_unanswered = false;
        if (m_on_answer && !m_answer_told) {
            m_answer_told = true;
            m_on_answer();
        }
    } else if (!PA_CONTEXT_IS_GOOD(s) && m_on_failed && !m_failure_told) {
        m_failure_told = true;
        m_on_failed();
    }
}

bool pulse_context::wait(pa_operation *op)
{
    if (!op)
        return false;
    const bool answered = !m_unanswered && !m_stopped && wait_until([&] {
        return pa_operation_get_state(op) != PA_OPERATION_RUNNING ||
               pa_context_get_state(m_context) != PA_CONTEXT_READY;
    });
    if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
        pa_operation_cancel(op);
        // Ran out with the connection still up: the server has stopped answering.
        if (!m_unanswered && !m_stopped && pa_context_get_state(m_context) == PA_CONTEXT_READY) {
            m_unanswered = true;
            probe();
        }
    }
    const bool done = answered && pa_operation_get_state(op) == PA_OPERATION_DONE;
    pa_operation_unref(op);
    return done;
}

bool pulse_context::wait_until(const std::function<bool()> &done)
{
    struct deadline {
        pulse_context *me;
        bool passed = false;
    } limit{this};
    const auto usec = pa_usec_t(std::chrono::microseconds(m_limit).count());
    pa_time_event *timer = pa_context_rttime_new(
        m_context, pa_rtclock_now() + usec,
        [](pa_mainloop_api *, pa_time_event *, const timeval *, void *data) {
            auto *limit = static_cast<deadline *>(data);
            limit->passed = true;
            limit->me->signal();
        },
        &limit);
    bool held = true;
    while (!(held = done())) {
        if (limit.passed || !timer || m_stopped)
            break;
        pa_threaded_mainloop_wait(m_loop);
    }
    if (timer) {
        pa_mainloop_api *api = pa_threaded_mainloop_get_api(m_loop);
        api->time_free(timer);
    }
    return held;
}

void pulse_context::probe()
{
    pa_operation *op = pa_context_get_server_info(
        m_context,
        [](pa_context *, const pa_server_info *, void *self) {
            auto *me = static_cast<pulse_context *>(self);
            me->m_unanswered = false;
            if (me->m_answer_told)
                me->m_on_answer();
        },
        this);
    if (op)
        pa_operation_unref(op);
    else
        m_unanswered = false;
}

void pulse_context::signal() const
{
    pa_threaded_mainloop_signal(m_loop, 0);
}

void pulse_context::stop_waiting()
{
    if (!m_loop)
        return;
    lock held(*this);
    m_stopped = true;
    signal();
}

int pulse_context::attempts() const
{
    lock held(*this);
    return m_attempts;
}

bool pulse_context::subscribe(pa_subscription_mask_t mask,
                              std::function<void(pa_subscription_event_type_t, uint32_t)> on_event)
{
    listen(std::move(on_event));
    return wait(pa_context_subscribe(
        m_context, mask, [](pa_context *, int, void *self) { static_cast<pulse_context *>(self)->signal(); }, this));
}

bool pulse_context::subscribe_unwaited(pa_subscription_mask_t mask,
                                       std::function<void(pa_subscription_event_type_t, uint32_t)> on_event)
{
    listen(std::move(on_event));
    pa_operation *op = pa_context_subscribe(m_context, mask, nullptr, nullptr);
    if (!op)
        return false;
    pa_operation_unref(op);
    return true;
}

void pulse_context::listen(std::function<void(pa_subscription_event_type_t, uint32_t)> on_event)
{
    m_on_event = std::move(on_event);
    pa_context_set_subscribe_callback(m_context, &pulse_context::on_subscription, this);
}

void pulse_context::on_state(pa_context *c, void *self)
{
    auto *me = static_cast<pulse_context *>(self);
    const pa_context_state_t s = pa_context_get_state(c);
    if (s == PA_CONTEXT_READY) {
        me->m_was_ready = true;
        me->forget_connect_timer();
    } else if (!PA_CONTEXT_IS_GOOD(s)) {
        me->forget_connect_timer();
        // libpulse gave up on a server that took the connection and did not answer it in time:
        // a slow server, not an absent or refusing one. While it stands still, its queue of
        // attempts not yet taken fills up, and it refuses the next ones: those too are made
        // again, later each time. Begun anew outside this callback, which the context that it
        // calls from outlives.
        const int error = pa_context_errno(c);
        if (error == PA_ERR_TIMEOUT) {
            me->m_slow = true;
            me->m_refused_delay = std::chrono::milliseconds(0);
        }
        if (!me->m_was_ready && me->m_slow) {
            if (error == PA_ERR_TIMEOUT) {
                me->connect_again_after(std::chrono::milliseconds(0));
            } else if (error == PA_ERR_CONNECTIONREFUSED) {
                me->m_refused_delay = after_refusal(me->m_refused_delay, me->m_connect_limit);
                me->connect_again_after(me->m_refused_delay);
            }
        }
    }
    // Wakes every `wait`, which then looks at the new state.
    me->signal();
    me->tell_state();
}

void pulse_context::on_subscription(pa_context *, pa_subscription_event_type_t t, uint32_t index, void *self)
{
    auto *me = static_cast<pulse_context *>(self);
    if (me->m_on_event)
        me->m_on_event(t, index);
}

}
