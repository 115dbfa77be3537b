#include "quickdeck/panels/panel_builder.h"

#include "quickdeck/apps/instant_call_func.h"
#include "quickdeck/apps/instant_msg_func.h"
#include "quickdeck/apps/streaming_func.h"
#include "quickdeck/levels/battery_func.h"
#include "quickdeck/levels/gpu_func.h"
#include "quickdeck/levels/load_func.h"
#include "quickdeck/panels/qdf_battery_fm.h"
#include "quickdeck/panels/qdf_common_fm.h"
#include "quickdeck/panels/qdf_instant_call_fm.h"
#include "quickdeck/panels/qdf_instant_msg_fm.h"
#include "quickdeck/panels/qdf_performance_fm.h"
#include "quickdeck/panels/qdf_performance_v2_fm.h"
#include "quickdeck/panels/qdf_streaming_fm.h"
#include "quickdeck/single/single_state_func.h"
#include "shared/kernel_access.h"

namespace {

namespace f = quickdeck_function_id;

struct tooltip_texts {
    int first, last;
    u32 title, text;
};

// The info tooltip of each function's panel.
constexpr tooltip_texts tooltips[] = {
    {1, 5, 440, 441},   {7, 7, 448, 449},   {8, 9, 420, 421},   {10, 10, 434, 435}, {11, 11, 436, 437},
    {12, 12, 432, 433}, {13, 13, 424, 425}, {14, 14, 426, 427}, {17, 17, 428, 429}, {18, 18, 430, 431},
    {20, 20, 430, 431}, {21, 21, 442, 443}, {22, 22, 444, 445}, {23, 23, 446, 447}, {24, 24, 414, 415},
    {25, 25, 416, 417}, {26, 26, 418, 419},
};

void name_panel(qdf_panel_fm_base_c *panel, quickdeck_function_i *function)
{
    panel->set_title(function->name());
    for (const tooltip_texts &row : tooltips)
        if (function->function_id() >= row.first && function->function_id() <= row.last)
            panel->set_tooltip(get_translated_text(row.title), get_translated_text(row.text));
}

/// The keys whose effect, speed and brightness stay as they are.
bool fixed_light(int function_id)
{
    return function_id == f::volume_up || function_id == f::volume_down || function_id == f::open_suite;
}

void fill_common(qdf_common_fm_c *panel, single_state_func_c *function)
{
    name_panel(panel, function);
    panel->set_function_id(function->function_id());
    const light_setting &light = function->light();
    panel->set_speed(light.speed);
    panel->set_brightness(light.brightness);
    panel->set_color(light.color);
    panel->set_effect(light.effect);
    panel->set_display_option(light.display_option);
    if (fixed_light(function->function_id())) {
        panel->set_speed_enabled(false);
        panel->set_brightness_enabled(false);
        panel->set_effect_enabled(false);
    }
}

void fill_row(qdf_level_panel_c *panel, int type, const level_table &table, bool thresholds)
{
    for (int level = 0; level < table.levels.size(); ++level) {
        const level_look &look = table.levels[level];
        panel->set_level_enabled(type, level, look.enabled);
        if (thresholds)
            panel->set_level_threshold(type, level, look.threshold);
        panel->set_level_effect(type, level, look.effect);
        panel->set_level_speed(type, level, look.speed);
        panel->set_level_brightness(type, level, look.brightness);
        panel->set_level_color(type, level, look.color);
    }
}

void fill_levels(qdf_level_panel_c *panel, level_func_c *function, bool after_reset)
{
    name_panel(panel, function);
    panel->set_function_id(function->function_id());
    auto *gpu = dynamic_cast<gpu_func_c *>(function);
    const int rows = gpu ? 2 : 1;
    if (gpu)
        panel->set_monitor_type(gpu->monitor_type());
    for (int row = 0; row < rows; ++row)
        fill_row(panel, row, function->table(row), true);
    if (after_reset)
        for (int row = 0; row < rows; ++row)
            for (int level = 0; level < function->table(row).levels.size(); ++level)
                panel->set_level_threshold(row, level, function->table(row).levels[level].threshold);
    panel->set_display_option(function->display_option());
}

void fill_states(qdf_level_panel_c *panel, app_func_c *function)
{
    name_panel(panel, function);
    panel->set_function_id(function->function_id());
    if (dynamic_cast<streaming_func_c *>(function))
        panel->set_app_id(function->app_id());
    // Only the message key's states have an age.
    fill_row(panel, 0, function->lights(), dynamic_cast<instant_msg_func_c *>(function) != nullptr);
    panel->set_display_option(function->display_option());
}

} // namespace

namespace panel_builder {

QObject *create(quickdeck_function_i *function, QWidget *parent)
{
    if (!function)
        return nullptr;
    const int id = function->function_id();
    if (auto *single = dynamic_cast<single_state_func_c *>(function))
        return new qdf_common_fm_c(single, parent);
    if (auto *call = dynamic_cast<instant_call_func_c *>(function))
        return new qdf_instant_call_fm_c(call, parent);
    if (auto *messages = dynamic_cast<instant_msg_func_c *>(function))
        return new qdf_instant_msg_fm_c(messages, parent);
    if (auto *streaming = dynamic_cast<streaming_func_c *>(function))
        return new qdf_streaming_fm_c(streaming, parent);
    if (auto *levels = dynamic_cast<level_func_c *>(function)) {
        if (id == f::gpu)
            return new qdf_performance_v2_fm_c(levels, parent);
        if (id >= f::mouse_battery && id <= f::headset_battery)
            return new qdf_battery_fm_c(levels, parent);
        return new qdf_performance_fm_c(levels, parent);
    }
    return nullptr;
}

void fill(quickdeck_function_i *function, QObject *panel, bool after_reset)
{
    if (auto *common = qobject_cast<qdf_common_fm_c *>(panel)) {
        if (auto *single = dynamic_cast<single_state_func_c *>(function))
            fill_common(common, single);
        return;
    }
    auto *levels_panel = qobject_cast<qdf_level_panel_c *>(panel);
    if (!levels_panel)
        return;
    if (auto *levels = dynamic_cast<level_func_c *>(function))
        fill_levels(levels_panel, levels, after_reset);
    else if (auto *app = dynamic_cast<app_func_c *>(function))
        fill_states(levels_panel, app);
}

} // namespace panel_builder
