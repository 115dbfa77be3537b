#include "quickdeck/single/vol_func.h"

#include "shared/kernel_access.h"

namespace {
constexpr u32 up_name = 289, down_name = 290;
// Changes right after the start light the key without an effect: the monitor's first reports.
constexpr qint64 settle_ms = 300;
constexpr int dark_after_ms = 500;
const light_setting volume_defaults{quickdeck_effect::fully_lit, 5, 255, QColor(255, 255, 255, 255), 0};
} // namespace

vol_func_c::vol_func_c()
    : audio_func_c(volume_defaults, light_setting::all_keys & ~light_setting::brightness_key, 0, true)
{
    m_age.start();
    m_dark_timer = new QTimer(this);
    connect(m_dark_timer, &QTimer::timeout, this, &vol_func_c::timer_triggered);
}

QString vol_func_c::name()
{
    return get_translated_text(function_id() == quickdeck_function_id::volume_up ? up_name : down_name);
}

QString vol_func_c::group()
{
    return function_id() == quickdeck_function_id::volume_up ? QStringLiteral("VolumeUp")
                                                             : QStringLiteral("VolumeDown");
}

bool vol_func_c::do_start()
{
    auto *from = start_watching();
    if (!from)
        return false;
    m_volume = from->volume();
    return true;
}

bool vol_func_c::settled() const
{
    return m_age.elapsed() > settle_ms;
}

void vol_func_c::on_notice(const notice &n)
{
    if (n.what != notice::volume_changed || n.kind != speaker_kind || n.value == m_volume)
        return;
    m_volume = n.value;
    if (settled())
        request_effect_update();
    m_dark_timer->start(dark_after_ms);
    set_lit(true);
}

void vol_func_c::timer_triggered()
{
    m_dark_timer->stop();
    leave_effect();
    post_led_off();
    set_lit(false);
}
