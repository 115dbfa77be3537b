#include "quickdeck/panels/level_panels.h"

#include "quickdeck/apps/instant_call_func.h"
#include "quickdeck/apps/instant_msg_func.h"
#include "quickdeck/apps/streaming_func.h"

namespace {

// The effects at the start: 1 fully lit, 2 blinking, 3 breathing.
const qdf_level_panel_c::table battery_levels = {{{2}, {1}, {1}, {1}}};
const qdf_level_panel_c::table load_levels = {{{1}, {3}, {2}}};
const qdf_level_panel_c::table gpu_levels = {{{1}, {3}, {2}}, {{1}, {3}, {2}, {2}}};
const qdf_level_panel_c::table app_states = {{{1}, {3}, {2}}};
const qdf_level_panel_c::table live_state = {{{3}}};

template <class P>
P *named(P *panel, const char *name)
{
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

} // namespace

qdf_battery_fm_c::qdf_battery_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::battery, battery_levels, level_panel_link::to_levels(owner), parent)
{
    named(this, "qdf_battery_fm_c");
}

qdf_performance_fm_c::qdf_performance_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::load, load_levels, level_panel_link::to_levels(owner), parent)
{
    named(this, "qdf_performance_fm_c");
}

qdf_performance_v2_fm_c::qdf_performance_v2_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::gpu, gpu_levels, level_panel_link::to_levels(owner), parent)
{
    named(this, "qdf_performance_v2_fm_c");
}

qdf_instant_call_fm_c::qdf_instant_call_fm_c(instant_call_func_c *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::instant_call, app_states, level_panel_link::to_states(owner), parent)
{
    named(this, "qdf_instant_call_fm_c");
}

qdf_instant_msg_fm_c::qdf_instant_msg_fm_c(instant_msg_func_c *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::instant_message, app_states, level_panel_link::to_states(owner), parent)
{
    named(this, "qdf_instant_msg_fm_c");
}

qdf_streaming_fm_c::qdf_streaming_fm_c(streaming_func_c *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::streaming, live_state, level_panel_link::to_states(owner), parent, studio_app)
{
    named(this, "qdf_streaming_fm_c");
    set_function_id(20);
}
