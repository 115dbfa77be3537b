#include "quickdeck/panels/qdf_performance_fm.h"

#include "shared/quickdeck_interfaces.h"

namespace {
// The effects at the start: 1 fully lit, 2 blinking, 3 breathing.
const qdf_level_panel_c::table start_lights = {{{1}, {3}, {2}}};
} // namespace

qdf_performance_fm_c::qdf_performance_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::load, start_lights, level_panel_link::to_levels(owner), parent)
{
    setObjectName(QStringLiteral("qdf_performance_fm_c"));
}
