#pragma once
#include "lumafx/effect_base.h"

/// Brightens and darkens smoothly.
class breath_effect_c : public effect_base_c {
public:
    breath_effect_c() : effect_base_c(effect_id::breath, true) {}

protected:
    void compute_frame() override;

private:
    int m_level = 0;
    bool m_rising = true;
};
