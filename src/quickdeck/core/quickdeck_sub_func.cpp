#include "quickdeck/core/quickdeck_sub_func.h"

#include "quickdeck/core/quickdeck_func_base.h"
#include "shared/custom_event.h"

#include <QDataStream>
#include <QTimer>

quickdeck_sub_func_c::quickdeck_sub_func_c(quickdeck_sub_func_owner_i *owner, int function_id)
    : m_owner(owner), m_function_id(function_id)
{}

quickdeck_sub_func_c::~quickdeck_sub_func_c()
{
    stop();
}

bool quickdeck_sub_func_c::start()
{
    if (!m_mgr)
        return false;
    if (auto *effects = m_mgr->effect_mgr())
        effects->start_effect(this);
    return true;
}

void quickdeck_sub_func_c::stop()
{
    if (auto *effects = m_mgr ? m_mgr->effect_mgr() : nullptr)
        effects->remove_effect(this);
}

int quickdeck_sub_func_c::color_event_type()
{
    return quickdeck_event_type::led_color;
}

int quickdeck_sub_func_c::effect()
{
    return m_owner ? m_owner->effect_for(this) : quickdeck_effect::fully_lit;
}

int quickdeck_sub_func_c::speed()
{
    return m_owner ? m_owner->speed_for(this) : 0;
}

int quickdeck_sub_func_c::brightness()
{
    return m_owner ? m_owner->brightness_for(this) : 255;
}

QColor quickdeck_sub_func_c::color()
{
    return m_owner ? m_owner->color_for(this) : QColor(0, 0, 0, 255);
}

void quickdeck_sub_func_c::customEvent(QEvent *event)
{
    const QVariant payload = static_cast<custom_event_c *>(event)->payload();
    // Only the sub-function's own timers are named; a pointer is compared, never followed, before.
    auto own = [this](QTimer *timer) { return timer && children().contains(timer) ? timer : nullptr; };
    switch (int(event->type())) {
    case quickdeck_event_type::led_color: {
        const QColor color = read_color_payload(payload.toByteArray());
        m_listeners.notify([&](quickdeck_key_listener_i *l) { l->on_led_color(m_function_id, color); });
        break;
    }
    case quickdeck_event_type::timer_start: {
        // A running timer starts over.
        int ms = -1;
        if (QTimer *timer = own(read_timer_command(payload.toByteArray(), &ms)); timer && ms >= 0)
            timer->start(ms);
        break;
    }
    case quickdeck_event_type::timer_stop:
        if (QTimer *timer = own(payload.value<QTimer *>()))
            timer->stop();
        break;
    default:
        break;
    }
}
