#pragma once
#include "lumafx/effect_base.h"

/// On and off in steps.
class blink_effect_c : public effect_base_c {
public:
    blink_effect_c() : effect_base_c(effect_id::blink, true) {}

protected:
    void compute_frame() override;

private:
    int m_level = 0;
    bool m_rising = true;
};
