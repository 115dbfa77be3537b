#include "mute_func.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "volume_source.h"

namespace {
constexpr int speaker_kind = 0;
constexpr int mic_kind = 1;
constexpr u32 speaker_name = 287, mic_name = 288;

light_setting mute_defaults()
{
    light_setting d;
    d.effect = quickdeck_effect::breathe;
    d.speed = 5;
    d.brightness = 255;
    d.color = QColor(244, 0, 0, 255);
    return d;
}
} // namespace

mute_func_c::mute_func_c() : single_state_func_c(mute_defaults(), light_setting::all_keys, 3, true) {}

mute_func_c::~mute_func_c()
{
    watch_volume_monitor(this, false);
}

void *mute_func_c::query_interface(const iid &asked)
{
    if (asked == system_volume_listener_i::id)
        return static_cast<system_volume_listener_i *>(this);
    return single_state_func_c::query_interface(asked);
}

QString mute_func_c::name()
{
    return get_translated_text(speaker() ? speaker_name : mic_name);
}

QString mute_func_c::group()
{
    return speaker() ? QStringLiteral("MuteVol") : QStringLiteral("MuteMic");
}

QColor mute_func_c::color()
{
    return m_muted ? m_light.color : QColor(0, 0, 0, 0);
}

bool mute_func_c::read_muted(system_volume_monitor_i *monitor)
{
    return speaker() ? monitor->is_speaker_muted() : monitor->is_mic_muted();
}

bool mute_func_c::do_start()
{
    if (!mgr())
        return false;
    auto *monitor = volume_monitor();
    if (!monitor)
        return false;
    watch_volume_monitor(this, true);
    m_muted = read_muted(monitor);
    set_lit(m_muted);
    if (m_muted)
        request_effect_update();
    return true;
}

void mute_func_c::do_stop()
{
    if (!mgr())
        return;
    watch_volume_monitor(this, false);
    leave_effect();
}

void mute_func_c::on_update_timer()
{
    if (m_muted)
        request_effect_update();
}

void mute_func_c::do_action(int, quickdeck_key_listener_i *listener)
{
    auto *monitor = volume_monitor();
    if (!monitor)
        return;
    if (speaker())
        monitor->toggle_speaker_mute();
    else
        monitor->toggle_mic_mute();
    // The listeners hear the new state at once; the light follows the monitor's notice.
    single_state_func_c::do_action(read_muted(monitor), listener);
}

void mute_func_c::on_mute_changed(int kind)
{
    post_volume_notice(this, {volume_notice::mute_changed, kind, 0});
}

void mute_func_c::on_mute_state(int kind, bool muted)
{
    post_volume_notice(this, {volume_notice::mute_state, kind, muted});
}

void mute_func_c::show_muted(bool muted)
{
    m_muted = muted;
    if (muted) {
        request_effect_update();
    } else {
        leave_effect();
        post_led_off();
    }
    set_lit(muted);
}

void mute_func_c::customEvent(QEvent *event)
{
    if (int(event->type()) != quickdeck_event_type::value_changed) {
        single_state_func_c::customEvent(event);
        return;
    }
    const auto notice = volume_notice::decode(static_cast<custom_event_c *>(event)->payload().toByteArray());
    const bool mine = speaker() ? notice.kind == speaker_kind : notice.kind == mic_kind;
    if (notice.what == volume_notice::mute_changed) {
        auto *monitor = volume_monitor();
        if (!monitor || !mine)
            return;
        const bool now = read_muted(monitor);
        if (now != m_muted)
            show_muted(now);
    } else if (notice.what == volume_notice::mute_state) {
        // Another kind than the two endpoints concerns both functions.
        const bool other_endpoint = speaker() ? notice.kind == mic_kind : notice.kind == speaker_kind;
        if (!other_endpoint)
            show_muted(notice.value != 0);
    }
}
