#include "lumafx/breath_effect.h"

namespace {
constexpr int steps[12] = {255, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
}

void breath_effect_c::compute_frame()
{
    const double level = double(m_level) / steps[0] * m_brightness_factor;
    for (int i = 0; i < column_count(); ++i)
        for (int j = 0; j < m_base[i].size(); ++j)
            set_out_alpha(i, j, int(level * base_alpha(i, j)));
    const int step = steps[clamp_speed(m_speed)];
    step_level(m_level, m_rising, step, steps[0]);
}
