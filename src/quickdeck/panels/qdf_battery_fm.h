#pragma once
// The device battery keys: warning, low, mid and high charge.
#include "quickdeck/panels/qdf_level_panel.h"

class quickdeck_perf_fm_owner_i;

class qdf_battery_fm_c : public qdf_level_panel_c {
public:
    qdf_battery_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent = nullptr);
};
