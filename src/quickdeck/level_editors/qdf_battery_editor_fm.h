#pragma once
// The levels of a device's charge: warning, low, mid and high, in percent.
#include "quickdeck/level_editors/level_editor_fm.h"

class qdf_battery_editor_fm_c : public level_editor_fm_c {
    Q_OBJECT

public:
    explicit qdf_battery_editor_fm_c(qdf_battery_eitor_owner_i *owner, QWidget *parent = nullptr);
};
