#pragma once
// The graphics key: usage in three levels, or temperature in four.
#include "quickdeck/panels/qdf_level_panel.h"

class quickdeck_perf_fm_owner_i;

class qdf_performance_v2_fm_c : public qdf_level_panel_c {
public:
    qdf_performance_v2_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent = nullptr);
};
