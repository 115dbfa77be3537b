#include "lumafx/breath2_effect.h"

#include <cstdlib>

void breath2_effect_c::on_rebuilt()
{
    clear_output_alpha();
    m_factor = m_brightness / 255.0;
    const int s = m_speed;
    if (s == 7 || s == 8) {
        m_spread = 10;
        m_rate = 25.0;
    } else {
        m_spread = by_speed(s, 25, 15, 6, 6);
        m_rate = by_speed(s, 10, 17, 42, 6);
    }
    const double q = m_spread * 0.25;
    const int columns = column_count(), rows = row_count();
    m_maximum = int((std::max(int(columns * 0.5), rows) - 2) * (q - 1) + q + m_spread) + 4;
    m_centres.clear();
    if (m_direction == 1 || m_direction == 2) {
        if (columns % 2 == 0)
            m_centres = {QPoint(columns / 2 - 1, 0), QPoint(columns / 2, 0)};
        else
            m_centres = {QPoint(columns / 2, 0)};
    } else {
        if (rows % 2 == 0)
            m_centres = {QPoint(0, rows / 2 - 1), QPoint(0, rows / 2)};
        else
            m_centres = {QPoint(0, rows / 2)};
    }
}

void breath2_effect_c::compute_frame()
{
    const double q = m_spread * 0.25;
    const int columns = column_count();
    for (int i = 0; i < columns; ++i) {
        for (int k = 0; k < m_base[i].size(); ++k) {
            const QPoint centre = m_centres.size() == 1 || i < columns / 2 ? m_centres.first() : m_centres.last();
            const int d = std::abs(i - centre.x()) + std::abs(k - centre.y());
            const int threshold = d == 0 ? 0 : int((d - 1) * (q - 1) + q);
            if (m_counter < threshold)
                set_out_alpha(i, k, 0);
            else
                set_out_alpha(i, k,
                              int(base_alpha(i, k) / 255.0 * std::clamp(int((m_counter - threshold) * m_rate), 0, 255) *
                                  m_factor));
        }
    }
    m_counter += m_rising ? 1 : -1;
    if (m_counter >= m_maximum)
        m_rising = false;
    if (m_counter < 0) {
        m_counter = 0;
        m_rising = true;
    }
}
