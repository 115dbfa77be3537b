#include "quickdeck/single/single_state_func.h"

namespace {

const QColor fallback_red(255, 0, 0, 255);

QString number_text(const int &value)
{
    return QString::number(value);
}

QString effect_text(const int &value)
{
    return effect_usage_name(value);
}

QString color_text(const QColor &value)
{
    return value.name();
}

} // namespace

single_state_func_c::single_state_func_c(const light_setting &defaults, unsigned keys, int missing_effect,
                                         bool red_fallback)
    : m_light(defaults), m_defaults(defaults), m_keys(keys), m_missing_effect(missing_effect),
      m_red_fallback(red_fallback)
{}

single_state_func_c::~single_state_func_c()
{
    leave_effect();
}

void *single_state_func_c::query_interface(const iid &asked)
{
    if (asked == quickdeck_common_fm_owner_i::id)
        return static_cast<quickdeck_common_fm_owner_i *>(this);
    return quickdeck_func_base_c::query_interface(asked);
}

void single_state_func_c::load_settings(QString path)
{
    m_light.load(path, group(), m_keys, m_missing_effect);
    if (m_red_fallback && !m_light.color.isValid())
        m_light.color = fallback_red;
}

void single_state_func_c::save_settings(QString path)
{
    m_light.save(path, group(), m_keys);
}

void single_state_func_c::reset()
{
    m_light = m_defaults;
    after_reset();
}

void single_state_func_c::after_reset()
{
    mark_changed();
    tell_listeners_display_option(m_light.display_option);
}

void single_state_func_c::before_change(field f)
{
    if (f == field::effect)
        leave_effect();
}

void single_state_func_c::after_change(field)
{
    mark_changed();
}

template <class T>
void single_state_func_c::change(field f, T light_setting::*member, T value, const QString &property,
                                 QString (*text)(const T &))
{
    if (!editable(f) || m_light.*member == value)
        return;
    const QString old_text = text(m_light.*member);
    before_change(f);
    m_light.*member = value;
    if (f == field::display_option) {
        mark_changed();
        tell_listeners_display_option(m_light.display_option);
    } else {
        after_change(f);
    }
    post_usage_event(usage_target(), property, old_text, text(value));
}

void single_state_func_c::set_effect(int effect)
{
    change(field::effect, &light_setting::effect, effect, QStringLiteral("Light_Effect_Effect"), effect_text);
}

void single_state_func_c::set_speed(int speed)
{
    change(field::speed, &light_setting::speed, speed, QStringLiteral("Light_Effect_Speed"), number_text);
}

void single_state_func_c::set_brightness(int brightness)
{
    change(field::brightness, &light_setting::brightness, brightness, QStringLiteral("Light_Effect_Brightness"),
           number_text);
}

void single_state_func_c::set_color(QColor color)
{
    change(field::color, &light_setting::color, color, QStringLiteral("Light_Effect_Color"), color_text);
}

void single_state_func_c::set_display_option(int option)
{
    change(field::display_option, &light_setting::display_option, option, QStringLiteral("Light_Effect_Display_option"),
           number_text);
}
