#include "quickdeck/panels/qdf_instant_msg_fm.h"

#include "quickdeck/apps/instant_msg_func.h"

namespace {
// The effects at the start: 1 fully lit, 2 blinking, 3 breathing.
const qdf_level_panel_c::table start_lights = {{{1}, {3}, {2}}};
} // namespace

qdf_instant_msg_fm_c::qdf_instant_msg_fm_c(instant_msg_func_c *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::instant_message, start_lights, level_panel_link::to_states(owner), parent)
{
    setObjectName(QStringLiteral("qdf_instant_msg_fm_c"));
}
