#include "quickdeck/level_editors/qdf_performance_editor_v2_fm.h"

#include "quickdeck/level_editors/level_editor_tables.h"

qdf_performance_editor_v2_fm_c::qdf_performance_editor_v2_fm_c(qdf_performance_eitor_v2_owner_i *owner, QWidget *parent)
    : level_editor_fm_c(level_tables::gpu, owner, parent)
{}
