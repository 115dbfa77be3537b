#pragma once
// The levels of the processor's or the memory's load: low, mid and high, in percent.
#include "quickdeck/level_editors/level_editor_fm.h"

class qdf_performance_editor_fm_c : public level_editor_fm_c {
    Q_OBJECT

public:
    explicit qdf_performance_editor_fm_c(qdf_performance_eitor_owner_i *owner, QWidget *parent = nullptr);
};
