#include "quickdeck/panels/qdf_battery_fm.h"

#include "shared/quickdeck_interfaces.h"

namespace {
// The effects at the start: 1 fully lit, 2 blinking, 3 breathing.
const qdf_level_panel_c::table start_lights = {{{2}, {1}, {1}, {1}}};
} // namespace

qdf_battery_fm_c::qdf_battery_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::battery, start_lights, level_panel_link::to_levels(owner), parent)
{
    setObjectName(QStringLiteral("qdf_battery_fm_c"));
}
