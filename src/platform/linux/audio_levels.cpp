#include "platform/audio_levels.h"
#include "platform/linux/pulse_context.h"

#include <mutex>
#include <string>

namespace platform {
namespace {

using linux_impl::pulse_context;
using linux_impl::unref;

int percent_of(const pa_cvolume &volume)
{
    const pa_volume_t loudest = pa_cvolume_max(&volume);
    const long percent = (long(loudest) * 100 + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM;
    return int(percent > 100 ? 100 : percent);
}

class pulse_levels final : public audio_levels_i {
public:
    explicit pulse_levels(handler on_change) : m_on_change(std::move(on_change)), m_pulse("Orvex II levels") {}

    ~pulse_levels() override
    {
        // Nothing is reported once the owner lets go.
        if (m_pulse.ready()) {
            pulse_context::lock held(m_pulse);
            pa_context_set_subscribe_callback(m_pulse.context(), nullptr, nullptr);
        }
        std::lock_guard guard(m_state);
        m_on_change = nullptr;
    }

    /// Waits for nothing: the server's first answer subscribes and asks for the first state,
    /// which is reported as a change.
    void start(std::function<void()> on_unavailable)
    {
        pulse_context::lock held(m_pulse);
        m_pulse.on_answer([this] { answered(); }, std::move(on_unavailable));
    }

    audio_level level(audio_endpoint endpoint) override
    {
        std::lock_guard guard(m_state);
        return endpoint == audio_endpoint::output ? m_output : m_input;
    }

    bool set_muted(audio_endpoint endpoint, bool muted) override
    {
        if (!m_pulse.ready())
            return false;
        pulse_context::lock held(m_pulse);
        m_done_ok = false;
        pa_operation *op = endpoint == audio_endpoint::output
                               ? pa_context_set_sink_mute_by_name(m_pulse.context(), m_sink.c_str(), muted,
                                                                  &pulse_levels::on_done, this)
                               : pa_context_set_source_mute_by_name(m_pulse.context(), m_source.c_str(), muted,
                                                                    &pulse_levels::on_done, this);
        if (!m_pulse.wait(op) || !m_done_ok)
            return false;
        handler tell;
        {
            std::lock_guard guard(m_state);
            audio_level &stored = endpoint == audio_endpoint::output ? m_output : m_input;
            if (stored.muted != muted)
                tell = m_on_change;
            stored.muted = muted;
        }
        // Reported as a change from outside would be; the server's own report then finds
        // nothing new.
        if (tell)
            tell(endpoint);
        return true;
    }

private:
    /// Lock held: the server answers, first or again after a wait ran out. The state is asked
    /// anew, and what changed meanwhile is reported.
    void answered()
    {
        if (!m_subscribed) {
            m_subscribed = true;
            const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE |
                                                     PA_SUBSCRIPTION_MASK_SERVER);
            m_pulse.subscribe_unwaited(mask, [this](pa_subscription_event_type_t t, uint32_t) { on_event(t); });
        }
        pa_context *c = m_pulse.context();
        unref(pa_context_get_server_info(c, &pulse_levels::on_server, this));
        unref(pa_context_get_sink_info_by_name(c, m_sink.c_str(), &pulse_levels::on_sink, this));
        unref(pa_context_get_source_info_by_name(c, m_source.c_str(), &pulse_levels::on_source, this));
    }

    // The loop thread, lock held: the queries are asked, and answered later on this thread.
    void on_event(pa_subscription_event_type_t t)
    {
        const auto facility = t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        pa_context *c = m_pulse.context();
        if (facility == PA_SUBSCRIPTION_EVENT_SERVER)
            unref(pa_context_get_server_info(c, &pulse_levels::on_server, this));
        else if (facility == PA_SUBSCRIPTION_EVENT_SINK)
            unref(pa_context_get_sink_info_by_name(c, m_sink.c_str(), &pulse_levels::on_sink, this));
        else if (facility == PA_SUBSCRIPTION_EVENT_SOURCE)
            unref(pa_context_get_source_info_by_name(c, m_source.c_str(), &pulse_levels::on_source, this));
    }

    void take_server(const pa_server_info *info)
    {
        if (!info)
            return;
        const std::string sink = info->default_sink_name ? info->default_sink_name : "";
        const std::string source = info->default_source_name ? info->default_source_name : "";
        const bool sink_moved = sink != m_sink, source_moved = source != m_source;
        m_sink = sink;
        m_source = source;
        pa_context *c = m_pulse.context();
        if (sink_moved)
            unref(pa_context_get_sink_info_by_name(c, m_sink.c_str(), &pulse_levels::on_sink, this));
        if (source_moved)
            unref(pa_context_get_source_info_by_name(c, m_source.c_str(), &pulse_levels::on_source, this));
    }

    void take(audio_endpoint endpoint, const pa_cvolume &volume, int mute)
    {
        const audio_level now{percent_of(volume), mute != 0};
        handler tell;
        {
            std::lock_guard guard(m_state);
            audio_level &stored = endpoint == audio_endpoint::output ? m_output : m_input;
            if (stored == now)
                return;
            stored = now;
            tell = m_on_change;
        }
        if (tell)
            tell(endpoint);
    }

    static void on_server(pa_context *, const pa_server_info *info, void *self)
    {
        static_cast<pulse_levels *>(self)->take_server(info);
    }
    static void on_sink(pa_context *, const pa_sink_info *info, int eol, void *self)
    {
        if (info && !eol)
            static_cast<pulse_levels *>(self)->take(audio_endpoint::output, info->volume, info->mute);
    }
    static void on_source(pa_context *, const pa_source_info *info, int eol, void *self)
    {
        if (info && !eol)
            static_cast<pulse_levels *>(self)->take(audio_endpoint::input, info->volume, info->mute);
    }
    static void on_done(pa_context *, int success, void *self)
    {
        auto *me = static_cast<pulse_levels *>(self);
        me->m_done_ok = success != 0;
        me->m_pulse.signal();
    }

    handler m_on_change;
    std::mutex m_state;
    audio_level m_output, m_input;
    // Touched on the loop thread, or with its lock held.
    std::string m_sink, m_source;
    bool m_subscribed = false;
    bool m_done_ok = false;
    // Last, so that its loop thread ends before the state it reports into goes.
    pulse_context m_pulse;
};

} // namespace

std::unique_ptr<audio_levels_i> audio_levels_i::open(handler on_change, std::function<void()> on_unavailable)
{
    auto levels = std::make_unique<pulse_levels>(std::move(on_change));
    levels->start(std::move(on_unavailable));
    return levels;
}

}
