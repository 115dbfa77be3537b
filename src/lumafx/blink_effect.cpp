#include "lumafx/blink_effect.h"

namespace {
constexpr int steps[12] = {44, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

void blink_effect_c::compute_frame()
{
    for (int i = 0; i < column_count(); ++i)
        for (int j = 0; j < m_base[i].size(); ++j)
            set_out_alpha(i, j, m_rising ? int(base_alpha(i, j) * m_brightness_factor) : 0);
    const int step = steps[clamp_speed(m_speed)];
    step_level(m_level, m_rising, step, steps[0]);
}
