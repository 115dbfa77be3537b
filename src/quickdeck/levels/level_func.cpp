#include "quickdeck/levels/level_func.h"

#include "quickdeck/core/light_setting.h"
#include "shared/settings_file.h"

namespace {
const QString led2_key = QStringLiteral("LED2");
const QColor no_level_color(0, 0, 0, 255);

} // namespace

level_func_c::level_func_c(const level_table &defaults, level_table::bound kind)
    : level_func_c(QList<level_table>{defaults}, kind)
{}

level_func_c::level_func_c(const QList<level_table> &rows, level_table::bound kind)
    : m_rows(rows), m_defaults(rows), m_bound(kind)
{}

level_func_c::~level_func_c()
{
    leave_effect();
}

void level_func_c::load_settings(QString path)
{
    const settings_file file(path);
    const QString name = group();
    if (!file.has_group(name))
        return;
    load_more(file, name);
    m_display_option = file.value(name, led2_key, 0).toInt();
    for (int row = 0; row < m_rows.size(); ++row)
        m_rows[row].load(file, name, row_keys(row));
}

void level_func_c::save_settings(QString path)
{
    settings_file file(path);
    const QString name = group();
    save_more(file, name);
    file.set_value(name, led2_key, m_display_option);
    for (int row = 0; row < m_rows.size(); ++row)
        m_rows[row].save(file, name, row_keys(row));
    file.sync();
}

void level_func_c::reset()
{
    m_rows = m_defaults;
    m_row = 0;
    m_display_option = 0;
    refresh_level();
    tell_listeners_display_option(0);
}

int level_func_c::current_level() const
{
    const int level = table().current_level(m_value, m_bound);
    return table().shows(level) || (m_floor_when_all_off && level >= 0) ? level : -1;
}

int level_func_c::effect()
{
    const int level = current_level();
    return level < 0 ? 1 : table().levels[level].effect;
}

int level_func_c::speed()
{
    const int level = current_level();
    return level < 0 ? 0 : table().levels[level].speed;
}

int level_func_c::brightness()
{
    const int level = current_level();
    return level < 0 ? 0 : table().levels[level].brightness;
}

QColor level_func_c::color()
{
    const int level = current_level();
    return level < 0 ? no_level_color : table().levels[level].color;
}

template <class T>
void level_func_c::change(int index, T level_look::*member, T value)
{
    if (!takes_changes())
        return;
    const std::optional<level_look> old = m_rows[m_row].set(index, member, value);
    if (!old)
        return;
    refresh_level();
    post_look_change(level_name(index), *old, m_rows[m_row].levels[index]);
}

void level_func_c::set_level_enabled(int level, bool on)
{
    change<bool>(level, &level_look::enabled, on);
}

void level_func_c::set_level_threshold(int level, int percent)
{
    change<int>(level, &level_look::threshold, percent);
}

void level_func_c::set_level_effect(int level, int effect)
{
    if (!takes_changes())
        return;
    if (m_effect_always_applies && level >= 0 && level < table().levels.size() &&
        table().levels[level].effect == effect) {
        refresh_level();
        post_usage_event(level_name(level), QStringLiteral("Light_Effect_Effect"), effect_usage_name(effect),
                         effect_usage_name(effect));
        return;
    }
    change<int>(level, &level_look::effect, effect);
}

void level_func_c::set_level_speed(int level, int speed)
{
    change<int>(level, &level_look::speed, speed);
}

void level_func_c::set_level_brightness(int level, int brightness)
{
    change<int>(level, &level_look::brightness, brightness);
}

void level_func_c::set_level_color(int level, QColor color)
{
    change<QColor>(level, &level_look::color, color);
}

void level_func_c::set_display_option(int option)
{
    if (!takes_changes() || option == m_display_option)
        return;
    const int old = m_display_option;
    m_display_option = option;
    mark_changed();
    tell_listeners_display_option(option);
    post_usage_event(level_name(0), QStringLiteral("Light_Effect_Display_option"), QString::number(old),
                     QString::number(option));
}

void level_func_c::take_value(int value)
{
    const int old = m_value;
    m_value = value;
    const int level = current_level();
    // The first load after none shows its level again, the same level too. A steady none asks
    // nothing: an update starts a breathing key's breath over, which would then restart each tick.
    if (level != m_shown_level || (old == 0 && value != old))
        show_level(level);
}

void level_func_c::store_value(int value)
{
    m_value = value;
    m_shown_level = -2;
}

void level_func_c::refresh_level()
{
    mark_changed();
    show_value();
}

void level_func_c::show_level(int level)
{
    m_shown_level = level;
    const bool lit = table().shows(level);
    set_lit(lit);
    // Level 0 when every level is off shows its look, unlit.
    if (lit || level >= 0) {
        request_effect_update();
    } else {
        leave_effect();
        post_led_off();
    }
}
