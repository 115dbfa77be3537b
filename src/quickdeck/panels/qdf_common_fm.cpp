#include "quickdeck/panels/qdf_common_fm.h"

#include "shared/quickdeck_interfaces.h"

qdf_common_fm_c::qdf_common_fm_c(quickdeck_common_fm_owner_i *owner, QWidget *parent)
    : qdf_panel_fm_base_c(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("qdf_common_fm_c"));
    if (const auto &build = qdf_editor_builders_now().general_light)
        m_general = build(this);
    if (m_general)
        install_main_page(m_general->widget());
    set_back_visible(false);
    place_into_parent();
}

qdf_common_fm_c::~qdf_common_fm_c() = default;

void qdf_common_fm_c::set_function_id(int function_id)
{
    show_bound_keys(function_id);
    if (m_general)
        m_general->set_function_id(function_id);
}

void qdf_common_fm_c::set_effect(int effect)
{
    if (m_general)
        m_general->set_effect(effect);
}

void qdf_common_fm_c::set_speed(int speed)
{
    if (m_general)
        m_general->set_speed(speed);
}

void qdf_common_fm_c::set_brightness(int brightness)
{
    if (m_general)
        m_general->set_brightness(brightness);
}

void qdf_common_fm_c::set_color(QColor color)
{
    if (m_general)
        m_general->set_color(color);
}

void qdf_common_fm_c::set_display_option(int option)
{
    if (m_general)
        m_general->set_display_option(option);
}

void qdf_common_fm_c::set_effect_enabled(bool on)
{
    if (m_general)
        m_general->set_effect_enabled(on);
}

void qdf_common_fm_c::set_speed_enabled(bool on)
{
    if (m_general)
        m_general->set_speed_enabled(on);
}

void qdf_common_fm_c::set_brightness_enabled(bool on)
{
    if (m_general)
        m_general->set_brightness_enabled(on);
}

void qdf_common_fm_c::go_back()
{
    if (color_picker() && current_page() == color_picker()) {
        set_back_visible(false);
        set_current_page(main_page());
    }
    restore_title();
}

void qdf_common_fm_c::color_changed(QColor color)
{
    if (m_owner)
        m_owner->set_color(color);
}

void qdf_common_fm_c::brightness_changed(int brightness)
{
    if (m_owner)
        m_owner->set_brightness(brightness);
}

void qdf_common_fm_c::speed_changed(int speed)
{
    if (m_owner)
        m_owner->set_speed(speed);
}

void qdf_common_fm_c::effect_changed(int effect)
{
    if (m_owner)
        m_owner->set_effect(effect);
}

void qdf_common_fm_c::display_option_changed(int option)
{
    if (m_owner)
        m_owner->set_display_option(option);
}

void qdf_common_fm_c::picker_color_changed(QColor color)
{
    if (m_general)
        m_general->set_color(color);
    if (m_owner)
        m_owner->set_color(color);
}
