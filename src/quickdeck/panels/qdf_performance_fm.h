#pragma once
// The processor and memory keys: low, mid and high load.
#include "quickdeck/panels/qdf_level_panel.h"

class quickdeck_perf_fm_owner_i;

class qdf_performance_fm_c : public qdf_level_panel_c {
public:
    qdf_performance_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent = nullptr);
};
