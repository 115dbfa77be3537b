#include "quickdeck/level_editors/instant_msg_editor_fm.h"

#include "quickdeck/level_editors/level_editor_tables.h"

instant_msg_editor_fm_c::instant_msg_editor_fm_c(instant_msg_eitor_owner_i *owner, QWidget *parent)
    : level_editor_fm_c(level_tables::message, owner, parent)
{}
