#include "quickdeck/panels/qdf_streaming_fm.h"

#include "quickdeck/apps/streaming_func.h"

namespace {
// The effects at the start: 1 fully lit, 2 blinking, 3 breathing.
const qdf_level_panel_c::table start_lights = {{{3}}};
} // namespace

qdf_streaming_fm_c::qdf_streaming_fm_c(streaming_func_c *owner, QWidget *parent)
    : qdf_level_panel_c(level_panel_kind::streaming, start_lights, level_panel_link::to_states(owner), parent,
                        studio_app)
{
    setObjectName(QStringLiteral("qdf_streaming_fm_c"));
    set_function_id(quickdeck_function_id::streaming);
}
