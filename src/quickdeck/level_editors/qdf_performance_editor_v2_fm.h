#pragma once
// The levels of the graphics card, by its usage or by its temperature, with the selector of the two.
#include "quickdeck/level_editors/level_editor_fm.h"

class qdf_performance_editor_v2_fm_c : public level_editor_fm_c {
    Q_OBJECT

public:
    explicit qdf_performance_editor_v2_fm_c(qdf_performance_eitor_v2_owner_i *owner, QWidget *parent = nullptr);
};
