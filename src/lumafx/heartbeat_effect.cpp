#include "lumafx/heartbeat_effect.h"

namespace {
constexpr int pause_length = 15;
constexpr int rates[12] = {pause_length, 220, 200, 180, 160, 140, 120, 100, 80, 60, 40, 20};
}

void heartbeat_effect_c::apply_settings()
{
    QMutexLocker lock(&m_lock);
    effect_base_c::apply_settings();
    m_step = double(m_brightness) / rates[clamp_speed(m_speed)] * 0.01;
}

void heartbeat_effect_c::compute_frame()
{
    const double full = m_brightness_factor;
    bool clamp = true;
    switch (m_phase) {
    case 0:
        m_level += m_step;
        if (m_level >= full) {
            m_level = full;
            m_phase = 1;
        }
        break;
    case 1:
        m_level -= m_step;
        if (m_level <= 0.4 * full) {
            m_level = 0.4 * full;
            m_phase = 2;
        }
        break;
    case 2:
        m_level += m_step;
        if (m_level >= 0.75 * full) {
            m_level = 0.75 * full;
            m_phase = 3;
        }
        break;
    case 3:
        m_level -= m_step;
        if (m_level <= 0) {
            m_level = 0;
            m_phase = 4;
            clamp = false;
        }
        break;
    default:
        m_phase = m_phase + 1 < pause_length ? m_phase + 1 : 0;
    }
    if (clamp)
        m_level = std::min(m_level, 1.0);
    // The brightness counts twice: in the level and in the factor.
    for (int i = 0; i < column_count(); ++i)
        for (int j = 0; j < m_base[i].size(); ++j)
            set_out_alpha(i, j, int(full * m_level * base_alpha(i, j)));
}
