#include "audio_watch.h"

#include "shared/component_interfaces.h"
#include "shared/custom_event.h"
#include "shared/log.h"

namespace {
constexpr int level_changed_event = 1000;

int kind_of(platform::audio_endpoint endpoint)
{
    return endpoint == platform::audio_endpoint::output ? 0 : 1;
}
} // namespace

audio_watch_c::audio_watch_c(QList<platform::audio_endpoint> told) : m_told(std::move(told))
{
    // Waits for nothing: a sound server that answers late lights the keys then.
    m_levels = platform::audio_levels_i::open(
        [this](platform::audio_endpoint endpoint) {
            post_custom_event_int(this, level_changed_event, kind_of(endpoint));
        },
        [] { log_line(QStringLiteral("No sound server: the volume and mute keys stay dark.")); });
    for (auto endpoint : {platform::audio_endpoint::output, platform::audio_endpoint::input})
        m_told_level[kind_of(endpoint)] = m_levels->level(endpoint);
}

audio_watch_c::~audio_watch_c()
{
    // The sound server's thread ends first: nothing is posted to a dead watch.
    m_levels.reset();
}

int audio_watch_c::volume(platform::audio_endpoint endpoint) const
{
    return m_levels ? m_levels->level(endpoint).volume_percent : 0;
}

bool audio_watch_c::is_muted(platform::audio_endpoint endpoint) const
{
    return m_levels && m_levels->level(endpoint).muted;
}

void audio_watch_c::toggle_mute(platform::audio_endpoint endpoint)
{
    if (m_levels && !m_levels->set_muted(endpoint, !is_muted(endpoint)))
        log_line(QStringLiteral("Switching the mute state failed."));
}

void audio_watch_c::drop_listeners(listener_mgr_i *mgr)
{
    for (listener_i *listener : m_listeners.take_all())
        listener->on_listener_mgr_destroyed(mgr);
}

void audio_watch_c::customEvent(QEvent *event)
{
    if (int(event->type()) != level_changed_event)
        return;
    const int kind = static_cast<custom_event_c *>(event)->payload().toInt();
    tell(kind == 0 ? platform::audio_endpoint::output : platform::audio_endpoint::input);
}

void audio_watch_c::tell(platform::audio_endpoint endpoint)
{
    if (!m_levels || !m_told.contains(endpoint))
        return;
    const int kind = kind_of(endpoint);
    const platform::audio_level now = m_levels->level(endpoint);
    const platform::audio_level before = std::exchange(m_told_level[kind], now);
    m_listeners.notify([&](listener_i *listener) {
        auto *heard = query<system_volume_listener_i>(listener);
        if (!heard)
            return;
        if (now.volume_percent != before.volume_percent)
            heard->on_volume_changed(kind, now.volume_percent);
        if (now.muted != before.muted)
            heard->on_mute_state(kind, now.muted);
    });
}
