#include "quickdeck/level_editors/instant_call_editor_fm.h"
#include "quickdeck/level_editors/instant_msg_editor_fm.h"
#include "quickdeck/level_editors/qdf_battery_editor_fm.h"
#include "quickdeck/level_editors/qdf_performance_editor_fm.h"
#include "quickdeck/level_editors/qdf_performance_editor_v2_fm.h"

level_editor_view_i *create_level_editor(level_panel_kind kind, qdf_level_editor_owner_i *owner)
{
    switch (kind) {
    case level_panel_kind::battery:
        return new qdf_battery_editor_fm_c(owner);
    case level_panel_kind::load:
        return new qdf_performance_editor_fm_c(owner);
    case level_panel_kind::gpu:
        return new qdf_performance_editor_v2_fm_c(owner);
    case level_panel_kind::instant_call:
        return new instant_call_editor_fm_c(owner);
    case level_panel_kind::instant_message:
        return new instant_msg_editor_fm_c(owner);
    case level_panel_kind::streaming:
        break;
    }
    return nullptr;
}
