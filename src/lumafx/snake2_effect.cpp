#include "lumafx/snake2_effect.h"

#include <ctime>

namespace {
constexpr int segment_count = 6;
constexpr QPoint steps[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}; // up, down, left, right
}

snake2_effect_c::snake2_effect_c() : effect_base_c(effect_id::snake, true)
{
    reset_segments();
}

void snake2_effect_c::reset_segments()
{
    m_segments.clear();
    for (int k = 0; k < segment_count; ++k)
        m_segments.append({QPoint(-k, 0), QPoint(0, 0), 0, k});
}

QList<snake2_effect_c::segment> snake2_effect_c::segments() const
{
    QMutexLocker lock(&m_lock);
    return m_segments;
}

void snake2_effect_c::on_rebuilt()
{
    m_divisor = by_speed(m_speed, 20, 6, 3);
    reset_segments();
    m_counter = 0;
    clear_output_alpha();
}

bool snake2_effect_c::on_canvas(QPoint p) const
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < column_count() && p.y() < m_base[p.x()].size();
}

std::optional<QPoint> snake2_effect_c::free_cell(int direction, bool allow_body) const
{
    QPoint cell = m_segments.first().position;
    for (;;) {
        cell += steps[direction];
        if (!on_canvas(cell))
            return std::nullopt;
        if (m_mask[cell.x()][cell.y()] == 0)
            continue;
        const bool body =
            std::any_of(m_segments.begin(), m_segments.end(), [&](const segment &s) { return s.position == cell; });
        if (body && !allow_body)
            return std::nullopt;
        return cell;
    }
}

void snake2_effect_c::move()
{
    m_counter = 0;
    segment &head = m_segments.first();
    // The snake has its own generator, seeded with the time in seconds as it moves.
    m_random.seed(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    const int first = static_cast<int>(m_random() % 4);
    std::optional<QPoint> target;
    for (int pass = 0; pass < 2 && !target; ++pass)
        for (int n = 0; n < 4 && !target; ++n)
            target = free_cell((first + n) % 4, pass == 1);
    if (target) {
        head.previous = head.position;
        head.position = *target;
    }
    for (int k = 1; k < m_segments.size(); ++k) {
        segment &s = m_segments[k];
        const segment &ahead = m_segments[k - 1];
        s.previous = s.position;
        if (ahead.previous != ahead.position)
            s.position = ahead.previous;
    }
}

void snake2_effect_c::compute_frame()
{
    const int b = m_brightness;
    const int v = std::clamp(int(double(m_counter) / m_divisor * b), 0, 255);
    for (segment &s : m_segments) {
        s.level = s.number == 0 ? v : s.number == segment_count - 1 ? b - v : b;
        if (on_canvas(s.position))
            set_out_alpha(s.position.x(), s.position.y(), s.level);
    }
    ++m_counter;
    if (m_segments.first().level >= b && m_segments.last().level < 1)
        move();
}
