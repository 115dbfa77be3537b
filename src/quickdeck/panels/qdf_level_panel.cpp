#include "quickdeck/panels/qdf_level_panel.h"

qdf_level_panel_c::qdf_level_panel_c(level_panel_kind kind, table start, level_panel_link *link, QWidget *parent,
                                     int app_id)
    : qdf_panel_fm_base_c(parent), m_kind(kind), m_lights(std::move(start)), m_link(link), m_app_id(app_id)
{
    if (const auto &build = qdf_editor_builders_now().level_editor)
        m_editor = build(kind, this);
    if (m_editor)
        install_main_page(m_editor->widget());
    set_back_visible(false);
    place_into_parent();
}

qdf_level_panel_c::~qdf_level_panel_c() = default;

bool qdf_level_panel_c::holds(int type, int level) const
{
    return type >= 0 && type < m_lights.size() && level >= 0 && level < m_lights[type].size();
}

bool qdf_level_panel_c::shows(int type, int level) const
{
    // The values of the other monitor type's level of the same index are not this editor's.
    return m_general && type == m_type && level == m_shown_level;
}

std::optional<qdf_level_panel_c::level_light> qdf_level_panel_c::light(int type, int level) const
{
    if (!holds(type, level))
        return std::nullopt;
    return m_lights[type][level];
}

void qdf_level_panel_c::set_function_id(int function_id)
{
    m_function_id = function_id;
    show_bound_keys(function_id);
    if (m_general)
        m_general->set_function_id(function_id);
}

void qdf_level_panel_c::set_monitor_type(int type)
{
    // A stored type other than temperature is usage.
    const int checked = type == 1 && m_lights.size() > 1 ? 1 : 0;
    const bool changed = checked != m_type;
    m_type = checked;
    if (m_editor)
        m_editor->set_monitor_type(checked);
    // The level shown belongs to the other type now: back to the editor.
    if (changed && m_shown_level >= 0 && main_page() && current_page() != main_page()) {
        m_shown_level = -1;
        set_current_page(main_page());
        set_back_visible(false);
        restore_title();
    }
}

void qdf_level_panel_c::set_level_enabled(int type, int level, bool on)
{
    if (holds(type, level) && m_editor)
        m_editor->set_level_enabled(type, level, on);
}

void qdf_level_panel_c::set_level_threshold(int type, int level, int value)
{
    if (holds(type, level) && m_editor)
        m_editor->set_level_threshold(type, level, value);
}

template <class F>
void qdf_level_panel_c::store(int type, int level, int level_light::*member, int value, F &&show)
{
    if (!holds(type, level))
        return;
    m_lights[type][level].*member = value;
    if (shows(type, level))
        show(value);
}

void qdf_level_panel_c::set_level_effect(int type, int level, int effect)
{
    store(type, level, &level_light::effect, effect, [this](int v) { m_general->set_effect(v); });
}

void qdf_level_panel_c::set_level_speed(int type, int level, int speed)
{
    store(type, level, &level_light::speed, speed, [this](int v) { m_general->set_speed(v); });
}

void qdf_level_panel_c::set_level_brightness(int type, int level, int brightness)
{
    store(type, level, &level_light::brightness, brightness, [this](int v) { m_general->set_brightness(v); });
}

void qdf_level_panel_c::set_level_color(int type, int level, QColor color)
{
    if (!holds(type, level))
        return;
    if (m_editor)
        m_editor->set_level_color(type, level, color);
    if (shows(type, level))
        m_general->set_color(color);
}

void qdf_level_panel_c::set_display_option(int option)
{
    m_display_option = option;
    if (m_general)
        m_general->set_display_option(option);
}

void qdf_level_panel_c::set_app_id(int app_id)
{
    m_app_id = app_id;
    if (m_editor)
        m_editor->set_app_id(app_id);
}

void qdf_level_panel_c::go_back()
{
    if (color_picker() && current_page() == color_picker() && m_general) {
        set_current_page(m_general->widget());
    } else {
        m_shown_level = -1;
        set_current_page(main_page());
        set_back_visible(false);
    }
    restore_title();
}

void qdf_level_panel_c::monitor_type_changed(int type)
{
    if (type < 0 || type >= m_lights.size())
        return;
    m_type = type;
    if (m_link)
        m_link->set_monitor_type(type);
}

void qdf_level_panel_c::show_level(int level)
{
    if (!holds(m_type, level))
        return;
    if (!m_general) {
        if (const auto &build = qdf_editor_builders_now().general_light)
            m_general = build(this);
        if (!m_general)
            return;
        add_page(m_general->widget());
    }
    m_shown_level = level;
    m_general->widget()->setProperty("Index", level);
    const level_light &shown = m_lights[m_type][level];
    m_general->set_function_id(m_function_id);
    m_general->set_brightness(shown.brightness);
    m_general->set_color(m_editor ? m_editor->level_color(m_type, level) : QColor());
    m_general->set_effect(shown.effect);
    m_general->set_display_option(m_display_option);
    m_general->set_speed(shown.speed);
    set_current_page(m_general->widget());
    set_back_visible(true);
}

void qdf_level_panel_c::threshold_changed(int level, int value)
{
    if (m_link && holds(m_type, level))
        m_link->set_threshold(level, value);
}

void qdf_level_panel_c::level_enabled_changed(int level, bool on)
{
    if (m_link && holds(m_type, level))
        m_link->set_level_enabled(level, on);
}

void qdf_level_panel_c::app_changed(unsigned app_id)
{
    if (m_link)
        m_link->set_app(int(app_id));
}

std::optional<int> qdf_level_panel_c::edited_level() const
{
    if (!m_general || !m_link || !holds(m_type, m_shown_level))
        return std::nullopt;
    return m_shown_level;
}

void qdf_level_panel_c::color_changed(QColor color)
{
    const auto level = edited_level();
    if (!level)
        return;
    if (m_editor)
        m_editor->set_level_color(m_type, *level, color);
    m_link->set_color(*level, color);
}

void qdf_level_panel_c::brightness_changed(int brightness)
{
    if (const auto level = edited_level()) {
        m_lights[m_type][*level].brightness = brightness;
        m_link->set_brightness(*level, brightness);
    }
}

void qdf_level_panel_c::speed_changed(int speed)
{
    if (const auto level = edited_level()) {
        m_lights[m_type][*level].speed = speed;
        m_link->set_speed(*level, speed);
    }
}

void qdf_level_panel_c::effect_changed(int effect)
{
    if (const auto level = edited_level()) {
        m_lights[m_type][*level].effect = effect;
        m_link->set_effect(*level, effect);
    }
}

void qdf_level_panel_c::display_option_changed(int option)
{
    if (!m_general || !m_link)
        return;
    m_display_option = option;
    m_link->set_display_option(option);
}

void qdf_level_panel_c::picker_color_changed(QColor color)
{
    const auto level = edited_level();
    if (!level)
        return;
    m_general->set_color(color);
    if (m_editor)
        m_editor->set_level_color(m_type, *level, color);
    m_link->set_color(*level, color);
}
