#include "vol_func.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "volume_source.h"

namespace {
constexpr int speaker_kind = 0;
constexpr u32 up_name = 289, down_name = 290;
// Changes right after the start light the key without an effect: the monitor's first reports.
constexpr qint64 settle_ms = 300;
constexpr int dark_after_ms = 500;

light_setting volume_defaults()
{
    light_setting d;
    d.effect = quickdeck_effect::fully_lit;
    d.speed = 5;
    d.color = QColor(255, 255, 255, 255);
    return d;
}
} // namespace

vol_func_c::vol_func_c()
    : single_state_func_c(volume_defaults(), light_setting::all_keys & ~light_setting::brightness_key, 0, true)
{
    m_age.start();
    m_dark_timer = new QTimer(this);
    connect(m_dark_timer, &QTimer::timeout, this, &vol_func_c::dark_timer_fired);
}

vol_func_c::~vol_func_c()
{
    watch_volume_monitor(this, false);
}

void *vol_func_c::query_interface(const iid &asked)
{
    if (asked == system_volume_listener_i::id)
        return static_cast<system_volume_listener_i *>(this);
    return single_state_func_c::query_interface(asked);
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
    if (!mgr())
        return false;
    auto *monitor = volume_monitor();
    if (!monitor)
        return false;
    watch_volume_monitor(this, true);
    m_volume = monitor->volume();
    return true;
}

void vol_func_c::do_stop()
{
    if (!mgr())
        return;
    watch_volume_monitor(this, false);
    leave_effect();
}

void vol_func_c::on_volume_changed(int kind, int volume)
{
    post_volume_notice(this, {volume_notice::volume_changed, kind, volume});
}

void vol_func_c::customEvent(QEvent *event)
{
    if (int(event->type()) != quickdeck_event_type::value_changed) {
        single_state_func_c::customEvent(event);
        return;
    }
    const auto notice = volume_notice::decode(static_cast<custom_event_c *>(event)->payload().toByteArray());
    if (notice.what != volume_notice::volume_changed || notice.kind != speaker_kind || notice.value == m_volume)
        return;
    m_volume = notice.value;
    if (settled())
        request_effect_update();
    m_dark_timer->start(dark_after_ms);
    set_lit(true);
}

bool vol_func_c::settled() const
{
    return m_age.elapsed() > settle_ms;
}

void vol_func_c::dark_timer_fired()
{
    m_dark_timer->stop();
    leave_effect();
    post_led_off();
    set_lit(false);
}
