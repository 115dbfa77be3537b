#include "quickdeck/level_editors/instant_call_editor_fm.h"

#include "quickdeck/level_editors/level_editor_tables.h"

instant_call_editor_fm_c::instant_call_editor_fm_c(instant_call_eitor_owner_i *owner, QWidget *parent)
    : level_editor_fm_c(level_tables::call, owner, parent)
{}
