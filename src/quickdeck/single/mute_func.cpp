#include "quickdeck/single/mute_func.h"

#include "shared/kernel_access.h"

namespace {
constexpr u32 speaker_name = 287, mic_name = 288;
const light_setting mute_defaults{quickdeck_effect::breathe, 5, 255, QColor(244, 0, 0, 255), 0};
} // namespace

mute_func_c::mute_func_c() : audio_func_c(mute_defaults, light_setting::all_keys, quickdeck_effect::breathe, true) {}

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

bool mute_func_c::read_muted(system_volume_monitor_i *from)
{
    return speaker() ? from->is_speaker_muted() : from->is_mic_muted();
}

bool mute_func_c::do_start()
{
    auto *from = start_watching();
    if (!from)
        return false;
    m_muted = read_muted(from);
    set_lit(m_muted);
    if (m_muted)
        request_effect_update();
    return true;
}

void mute_func_c::on_update_timer()
{
    if (m_muted)
        request_effect_update();
}

void mute_func_c::do_action(int, quickdeck_key_listener_i *listener)
{
    auto *from = monitor();
    if (!from)
        return;
    if (speaker())
        from->toggle_speaker_mute();
    else
        from->toggle_mic_mute();
    // The listeners hear the new state at once; the light follows the monitor's notice.
    audio_func_c::do_action(read_muted(from), listener);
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

void mute_func_c::on_notice(const notice &n)
{
    const int own = speaker() ? speaker_kind : mic_kind, other = speaker() ? mic_kind : speaker_kind;
    if (n.what == notice::mute_changed) {
        auto *from = monitor();
        if (!from || n.kind != own)
            return;
        const bool now = read_muted(from);
        if (now != m_muted)
            show_muted(now);
    } else if (n.what == notice::mute_state && n.kind != other) {
        // A kind other than the two endpoints concerns both functions.
        show_muted(n.value != 0);
    }
}
