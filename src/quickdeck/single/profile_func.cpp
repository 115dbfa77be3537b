#include "quickdeck/single/profile_func.h"

#include "quickdeck/single/cycle_profile_func.h"
#include "shared/kernel_access.h"

namespace {
constexpr u32 profile_name = 304;

const light_setting profile_defaults{quickdeck_effect::fully_lit, 5, 255, QColor(255, 0, 0, 255), 0};
} // namespace

profile_func_c::profile_func_c() : keyed_func_c(profile_defaults, light_setting::all_keys, 0, true) {}

profile_func_c::~profile_func_c() = default;

QColor profile_func_c::profile_color(int function_id)
{
    static const QColor colors[] = {{35, 25, 255}, {244, 0, 0}, {81, 255, 0}, {246, 255, 57}, {255, 255, 255}};
    return function_id >= 1 && function_id <= 5 ? colors[function_id - 1] : QColor(255, 0, 0);
}

bool profile_func_c::known_profile() const
{
    return own_id() >= quickdeck_function_id::profile_1 && own_id() <= quickdeck_function_id::profile_5;
}

void profile_func_c::set_function_id(int id)
{
    single_state_func_c::set_function_id(id);
    if (mgr() && known_profile()) {
        light_setting d = defaults();
        d.color = profile_color(id);
        set_defaults(d);
        m_light.color = d.color;
    }
}

QString profile_func_c::name()
{
    return known_profile() ? get_translated_text(profile_name) + QStringLiteral(" %1").arg(function_id()) : QString();
}

QString profile_func_c::group()
{
    return known_profile() ? QStringLiteral("Profile%1").arg(function_id()) : QStringLiteral("Profile");
}

QString profile_func_c::usage_target()
{
    return QStringLiteral("Profile %1").arg(known_profile() ? function_id() : 1);
}

void profile_func_c::do_action(int value, quickdeck_key_listener_i *listener)
{
    auto *sub = m_keys.find(listener);
    if (!sub)
        return;
    sub->do_action(value, listener);
    if (auto *effects = effect_manager()) {
        if (value > 0)
            effects->update_effect(sub);
        else
            effects->remove_effect(sub);
    }
}

bool profile_func_c::do_start()
{
    if (!mgr())
        return false;
    refresh_sub_effects();
    return true;
}

void profile_func_c::refresh_sub_effects()
{
    for_each_key([](quickdeck_effect_mgr_i *effects, quickdeck_sub_func_c *sub) {
        if (sub->state_value() > 0)
            effects->update_effect(sub);
        else
            effects->remove_effect(sub);
    });
}

void profile_func_c::notify_profile_changed()
{
    refresh_sub_effects();
    if (auto *cycle = cycle_profile_func_c::instance())
        cycle->refresh_cycle_keys(function_id());
    post_function_changed();
}

void profile_func_c::before_change(field f)
{
    if (f == field::effect)
        remove_sub_effects();
}

void profile_func_c::after_change(field f)
{
    if (f == field::effect) {
        for_each_key([](quickdeck_effect_mgr_i *effects, quickdeck_sub_func_c *sub) {
            if (sub->state_value() > 0)
                effects->start_effect(sub);
        });
        notify_profile_changed();
        return;
    }
    notify_profile_changed();
    if (f == field::color)
        tell_listeners_color(m_light.color);
}

void profile_func_c::after_reset()
{
    notify_profile_changed();
    tell_listeners_color(m_light.color);
    tell_listeners_display_option(m_light.display_option);
}
