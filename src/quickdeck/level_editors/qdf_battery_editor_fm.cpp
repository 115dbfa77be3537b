#include "quickdeck/level_editors/qdf_battery_editor_fm.h"

#include "quickdeck/level_editors/level_editor_tables.h"

qdf_battery_editor_fm_c::qdf_battery_editor_fm_c(qdf_battery_eitor_owner_i *owner, QWidget *parent)
    : level_editor_fm_c(level_tables::battery, owner, parent)
{}
