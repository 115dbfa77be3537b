#pragma once
#include "lumafx/effect_base.h"

/// A beat: up to full, down to 40 %, up to 75 %, down to dark, then a pause.
class heartbeat_effect_c : public effect_base_c {
public:
    heartbeat_effect_c() : effect_base_c(effect_id::heartbeat, true) {}
    void apply_settings() override;

protected:
    void compute_frame() override;

private:
    int m_phase = 0;
    double m_level = 0.0;
    double m_step = 0.1;
};
