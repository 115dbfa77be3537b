#pragma once
#include "lumafx/effect_base.h"

/// Lights the zone in its own colours; posts when started or refreshed.
class fully_lit_effect_c : public effect_base_c {
public:
    fully_lit_effect_c() : effect_base_c(effect_id::fully_lit, false) {}
    void start() override;
    void refresh() override;
    u32 frame_interval() override { return 100; }

protected:
    void compute_frame() override;

private:
    void show();
};
