#include "platform/linux/pulse_context.h"

namespace platform::linux_impl {

pulse_context::pulse_context(const char *client_name)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return;
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, client_name);
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), client_name, props);
    pa_proplist_free(props);
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, &pulse_context::on_state, this);
    // No autospawn: a missing server is reported, never started behind the user's back.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_loop) < 0)
        return;
    lock held(*this);
    for (;;) {
        const pa_context_state_t s = pa_context_get_state(m_context);
        if (s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s))
            break;
        pa_threaded_mainloop_wait(m_loop);
    }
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
    if (!m_context)
        return false;
    lock held(*this);
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

bool pulse_context::wait(pa_operation *op)
{
    if (!op)
        return false;
    bool done = true;
    while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
        if (pa_context_get_state(m_context) != PA_CONTEXT_READY) {
            pa_operation_cancel(op);
            done = false;
            break;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
    if (pa_operation_get_state(op) == PA_OPERATION_CANCELLED)
        done = false;
    pa_operation_unref(op);
    return done;
}

void pulse_context::signal() const
{
    pa_threaded_mainloop_signal(m_loop, 0);
}

bool pulse_context::subscribe(pa_subscription_mask_t mask,
                              std::function<void(pa_subscription_event_type_t, uint32_t)> on_event)
{
    m_on_event = std::move(on_event);
    pa_context_set_subscribe_callback(m_context, &pulse_context::on_subscription, this);
    pa_operation *op = pa_context_subscribe(
        m_context, mask, [](pa_context *, int, void *self) { static_cast<pulse_context *>(self)->signal(); }, this);
    return wait(op);
}

void pulse_context::on_state(pa_context *, void *self)
{
    // Wakes the constructor and every `wait`, which then look at the new state.
    static_cast<pulse_context *>(self)->signal();
}

void pulse_context::on_subscription(pa_context *, pa_subscription_event_type_t t, uint32_t index, void *self)
{
    auto *me = static_cast<pulse_context *>(self);
    if (me->m_on_event)
        me->m_on_event(t, index);
}

}
