#include "light.h"

#include "easing.h"
#include "point_list.h"
#include "product_config.h"
#include "qira_effect.h"
#include "qira_engine.h"
#include "random_bounded.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace {

std::atomic<int> light_counter{0};

}

light_c::light_c(qira_effect_c *owner) : m_owner(owner), m_ticks(&owner->clock())
{
    m_lit_rect = owner->lit_rect();
    m_area_size = owner->area_size();
    m_canvas_size = owner->canvas_size();
    calculate_boundaries();
    const int y = random_bounded_int(m_y_min, m_y_max, true);
    const int x = random_bounded_int(m_x_min, m_x_max, true);
    m_start = m_position = QPointF(x, y);
    for (int i = 0; i < palette_size; ++i)
        m_palette[i] = QiraColor::HSV2RGB(float(i) / palette_size, 1, 0.5f);
    choose_target(true);
    m_id = light_counter++;
}

void light_c::calculate_boundaries()
{
    m_x_min = 0;
    m_y_min = 0;
    m_x_max = m_canvas_size.width();
    m_y_max = m_canvas_size.height();
    m_span = std::abs(m_x_max - m_x_min);
}

QPointF light_c::anchor(int quarter) const
{
    const int w = m_x_max, h = m_y_max;
    const bool lower = quarter == 0 || quarter == 1;
    const bool right = quarter == 0 || quarter == 3;
    const int y = lower ? random_bounded_int(3 * h / 4, 9 * h / 10, false) : random_bounded_int(h / 10, h / 4, false);
    const int x = right ? random_bounded_int(2 * w / 3, 4 * w / 5, false) : random_bounded_int(w / 5, w / 3, false);
    return QPointF(x, y);
}

void light_c::choose_target(bool first)
{
    m_start = m_position;
    QPointF candidate = first ? QPointF(0, 0) : anchor(random_bounded_int(0, 4, false));
    while (distance_between(candidate, m_start) < 5)
        candidate = anchor(random_bounded_int(0, 4, false));
    m_target = candidate;
}

void light_c::step(float speed)
{
    const double d = distance_between(m_position, m_target);
    if (m_y_min / 10.0 > d || d < 1) {
        choose_target(false);
        const int a = random_bounded_int(0, 100, true);
        const int b = random_bounded_int(1800, 2200, true);
        const int k = (b - a) / 14;
        m_duration = k * m_span - (k * 28 - a);
        m_elapsed_total = 0;
    }
    m_elapsed_total += float(m_ticks.read());
    if (speed == 0)
        speed = 1;
    const float t = m_duration > 0 ? std::min(1.0f, float(m_elapsed_total / m_duration * speed)) : 1.0f;
    m_position = QPointF(smoothstep_lerp(float(m_start.x()), float(m_target.x()), t),
                         smoothstep_lerp(float(m_start.y()), float(m_target.y()), t));
}

double light_c::distance_to(QPointF point) const
{
    return distance_between(m_position, point);
}

QiraColor light_c::colour_at_distance(double d) const
{
    const int j = (m_colour_index + 45) % palette_size;
    const float intensity = m_owner->event_intensity();
    if (d >= m_margin) {
        // Every cell this far takes the second hue alone: one colour until the hue or the
        // intensity changes.
        if (m_far.index != m_colour_index || m_far.boost != m_saturation_boost || m_far.intensity != intensity)
            m_far = {m_colour_index, m_saturation_boost, intensity,
                     QiraColor::over(m_palette[m_colour_index].with_alpha(0), m_palette[j].with_alpha(1))
                         .adjust(m_saturation_boost, intensity)};
        return m_far.colour;
    }
    const float w = std::cos(float(d) / m_margin * std::numbers::pi_v<float> / 2);
    const QiraColor mixed = QiraColor::over(m_palette[m_colour_index].with_alpha(w), m_palette[j].with_alpha(1 - w));
    return mixed.adjust(m_saturation_boost, intensity);
}

void light_c::advance_hue()
{
    m_colour_index += 1;
    if (m_colour_index % palette_size == 0)
        m_colour_index = 0;
    m_saturation_boost = lerp(1, 0.7f, float(m_colour_index) / palette_size);
}

void light_c::nudge(int wheel)
{
    QPointF p = m_position;
    const int sign = (wheel > 0) - (wheel < 0);
    switch (std::abs(wheel) % 3) {
    case 0:
        p = rotate_about_pivot(p, wheel > 0 ? 15 : -15);
        break;
    case 1:
        p.ry() += sign;
        if (p.y() < -m_margin)
            p.setY(m_canvas_size.height());
        else if (p.y() > m_canvas_size.height() + m_margin)
            p.setY(0);
        break;
    default:
        p.rx() += sign;
        if (p.x() < -m_margin)
            p.setX(m_area_size.width() + m_margin);
        else if (p.x() > m_area_size.width() + m_margin)
            p.setX(-m_margin);
        break;
    }
    m_position = p;
    choose_target(false);
    m_elapsed_total = 0;
}

QPointF light_c::rotate_about_pivot(QPointF p, double degrees) const
{
    const qira_engine_c *engine = m_owner ? m_owner->engine() : nullptr;
    if (!engine)
        return p;
    const double px = engine->GetLedPoint(38, qira_products::pivot_pid).x();
    const double py = engine->GetLedPoint(16, qira_products::pivot_pid).y();
    const double theta = degrees * std::numbers::pi / 180;
    const double dx = p.x() - px, dy = p.y() - py;
    return QPointF(px + std::cos(theta) * dx - std::sin(theta) * dy, py + std::sin(theta) * dx + std::cos(theta) * dy);
}
