#pragma once
#include "lumafx/effect_base.h"

/// A beat that runs in from one edge to the centre and fades from the centre out, one half of
/// the zone after the other.
class heartbeat2_effect_c : public effect_base_c {
public:
    heartbeat2_effect_c() : effect_base_c(effect_id::heartbeat_sweep, true) {}

protected:
    void compute_frame() override;
    void on_rebuilt() override;

private:
    bool m_rising = false;
    int m_side = 0;
    int m_divisor = 2;
    int m_front = 0;
    int m_lit_half = 1;
    QList<float> m_levels;
};
