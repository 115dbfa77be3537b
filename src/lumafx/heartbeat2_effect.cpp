#include "lumafx/heartbeat2_effect.h"

void heartbeat2_effect_c::on_rebuilt()
{
    m_divisor = by_speed(m_speed, 10, 6, 3);
    while (m_levels.size() < column_count())
        m_levels.append(0.0f);
}

void heartbeat2_effect_c::compute_frame()
{
    const int d = column_count();
    const int e = d / 2;
    const int m = d % 2 == 0 ? e - 1 : e;
    const float b = float(m_brightness);
    const float f = b / float(m_divisor);
    auto raise = [&](int j) {
        if (m_levels[j] < b)
            m_levels[j] = std::min(m_levels[j] + f, b);
    };
    auto lower = [&](int j) { m_levels[j] = m_levels[j] > b ? b : std::max(m_levels[j] - f, 0.0f); };
    if (m_rising) {
        if (m_side == 1) {
            for (int j = d - 1; j >= e && j >= m_front; --j)
                raise(j);
            --m_front;
        } else {
            for (int j = 0; j <= m && j <= m_front; ++j)
                raise(j);
            ++m_front;
        }
        if (m_side == 0 && m >= 0 && m_levels[m] >= b) {
            m_front = m;
            m_rising = false;
        } else if (m_side == 1 && e < d && m_levels[e] >= b) {
            m_front = e;
            m_rising = false;
        }
    } else if (m_side == 1) {
        for (int j = e; j <= d - 1 && j <= m_front; ++j)
            lower(j);
        ++m_front;
        if (m_levels[d - 1] == 0.0f) {
            m_front = 0;
            m_rising = true;
            m_side = 0;
            m_lit_half = m_lit_half == 1 ? 2 : 1;
        }
    } else {
        for (int j = m; j >= 0 && j >= m_front; --j)
            lower(j);
        --m_front;
        if (m_front <= 0 && m_levels[0] == 0.0f) {
            m_rising = true;
            m_side = 1;
            m_front = d - 1;
            m_lit_half = m_lit_half == 1 ? 2 : 1;
        }
    }
    for (int i = 0; i < d; ++i) {
        const bool lit = m_lit_half == 1 ? i <= e : i >= e;
        for (int k = 0; k < m_base[i].size(); ++k) {
            if (!lit) {
                set_out_alpha(i, k, 0);
                continue;
            }
            m_output[i][k] = m_base[i][k];
            set_out_alpha(i, k, int(base_alpha(i, k) / 255.0f * m_levels[i]));
        }
    }
}
