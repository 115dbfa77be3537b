#include "quickdeck/single/cycle_profile_func.h"

#include "shared/kernel_access.h"

namespace {
constexpr u32 cycle_name = 305;
cycle_profile_func_c *g_instance = nullptr;
const QColor no_profile_color(0, 255, 0, 255);
} // namespace

cycle_profile_func_c::cycle_profile_func_c()
{
    g_instance = this;
}

cycle_profile_func_c::~cycle_profile_func_c()
{
    if (g_instance == this)
        g_instance = nullptr;
}

cycle_profile_func_c *cycle_profile_func_c::instance()
{
    return g_instance;
}

QString cycle_profile_func_c::name()
{
    return get_translated_text(cycle_name);
}

void cycle_profile_func_c::do_action(int value, quickdeck_key_listener_i *listener)
{
    auto *sub = m_keys.find(listener);
    if (!sub)
        return;
    sub->do_action(value, listener);
    if (auto *effects = effect_manager())
        effects->update_effect(sub);
}

bool cycle_profile_func_c::do_start()
{
    if (!mgr())
        return false;
    for_each_key([](quickdeck_effect_mgr_i *effects, quickdeck_sub_func_c *sub) { effects->update_effect(sub); });
    return true;
}

quickdeck_function_i *cycle_profile_func_c::shown_profile(quickdeck_sub_func_c *sub)
{
    if (!mgr() || !sub)
        return nullptr;
    const int state = sub->state_value();
    const int profile = state >= 0 && state <= 4 ? state + 1 : 1;
    return mgr()->function(profile);
}

int cycle_profile_func_c::effect_for(quickdeck_sub_func_c *sub)
{
    auto *profile = shown_profile(sub);
    return profile ? profile->effect() : quickdeck_effect::fully_lit;
}

int cycle_profile_func_c::speed_for(quickdeck_sub_func_c *sub)
{
    auto *profile = shown_profile(sub);
    return profile ? profile->speed() : 1;
}

int cycle_profile_func_c::brightness_for(quickdeck_sub_func_c *sub)
{
    auto *profile = shown_profile(sub);
    return profile ? profile->brightness() : 255;
}

QColor cycle_profile_func_c::color_for(quickdeck_sub_func_c *sub)
{
    auto *profile = shown_profile(sub);
    return profile ? profile->color() : no_profile_color;
}

void cycle_profile_func_c::refresh_cycle_keys(int profile_function_id)
{
    const int index = profile_function_id >= 1 && profile_function_id <= 5 ? profile_function_id - 1 : 0;
    for_each_key([index](quickdeck_effect_mgr_i *effects, quickdeck_sub_func_c *sub) {
        if (sub->state_value() == index)
            effects->update_effect(sub);
    });
}
