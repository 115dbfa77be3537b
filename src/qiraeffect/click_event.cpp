#include "click_event.h"

#include "easing.h"
#include "point_list.h"
#include "qira_engine.h"

#include "shared/log.h"

#include <cmath>

click_event_c::click_event_c(qira_engine_c *engine, const QList<int> &pids, const qira_clock_c *clock)
    : m_engine(engine), m_clock(clock)
{
    UpdatePIDs(pids);
}

click_event_c::~click_event_c()
{
    clear_points();
}

void click_event_c::clear_points()
{
    QMutexLocker locker(&m_lock);
    qDeleteAll(m_points);
    m_points.clear();
}

void click_event_c::UpdatePIDs(const QList<int> &pids)
{
    log_line(QStringLiteral("Click event UpdatePIDs."));
    if (!m_engine)
        return;
    QMutexLocker locker(&m_lock);
    const QSize size = m_engine->area_size(pids);
    const QList<int> types = m_engine->device_types(pids);
    m_single_mouse = types.size() == 1 && types.first() == 1;
    m_radius = int(1.5 * std::max(size.width(), size.height()));
    if (m_single_mouse) {
        m_divisor = 1.0;
        m_rise_step = 0.01f;
        m_fall_step = 0.015f;
    } else {
        m_divisor = 10.0;
        m_rise_step = 0.03f;
        m_fall_step = 0.025f;
    }
    clear_points();
    log_line(QStringLiteral("Click event UpdatePIDs finished."));
}

click_point *click_event_c::has_point(QPointF p) const
{
    for (click_point *point : m_points)
        if (point->position == p)
            return point;
    return nullptr;
}

void click_event_c::trigger(int number, int pid)
{
    if (!m_engine)
        return;
    const QPointF p = m_engine->GetLedPoint(number, pid);
    QMutexLocker locker(&m_lock);
    if (click_point *existing = has_point(p)) {
        existing->started_ms = m_clock->now_ms();
        return;
    }
    auto *point = new click_point;
    point->position = p;
    point->started_ms = m_clock->now_ms();
    m_points.append(point);
}

bool click_event_c::advance()
{
    QMutexLocker locker(&m_lock);
    if (m_points.isEmpty())
        return true;
    const qint64 now = m_clock->now_ms();
    for (auto it = m_points.begin(); it != m_points.end();) {
        click_point *point = *it;
        const qint64 e = now - point->started_ms;
        m_phase = e > m_hold ? -1 : e < m_rise_window ? 1 : 0;
        if (m_phase == 1)
            point->level = std::min(1.0, point->level + m_rise_step);
        else if (m_phase == -1)
            point->level = std::max(0.0, point->level - m_fall_step);
        point->strength = sine_ease_lerp(0, float(m_radius), float(point->level));
        const double near = point->strength / (m_single_mouse ? m_divisor * 20 : m_divisor * 10);
        const double far = point->strength / (m_single_mouse ? m_divisor * 0.5 : m_divisor);
        point->near_reach = near * near;
        point->far_reach = far * far;
        if (point->strength <= 0) {
            delete point;
            it = m_points.erase(it);
        } else {
            ++it;
        }
    }
    return m_points.isEmpty();
}

QiraColor click_event_c::apply(QPointF cell, const QiraColor &colour, const QiraColor &base) const
{
    if (!m_has_complement || !base.same_as(m_complement_of)) {
        float h, s, l;
        base.to_hsl(h, s, l);
        const float opposite = std::fmod(360 * h + 180, 360.0f) / 360;
        m_complement = QiraColor::HSV2RGB(opposite, s, l);
        m_complement_of = base;
        m_has_complement = true;
    }
    const QiraColor complement = m_complement;
    // The strongest point decides: the largest strength / divisor / distance, compared squared
    // so that only the winner's root is taken.
    double strongest = 0;
    for (const click_point *point : m_points) {
        const double dx = point->position.x() - cell.x(), dy = point->position.y() - cell.y();
        const double d2 = std::max(dx * dx + dy * dy, 0.01);
        strongest = std::max(strongest, (d2 < 1 ? point->near_reach : point->far_reach) / d2);
    }
    const double total = std::min(std::sqrt(strongest), 1.0);
    const float w = sine_square_ease_lerp(0, 1, float(total));
    return QiraColor::over(complement.with_alpha(w), colour.with_alpha(1 - w)).adjust(0.5f, m_intensity);
}

void click_event_c::set_intensity(float intensity)
{
    QMutexLocker locker(&m_lock);
    m_intensity = intensity;
}

QList<click_point> click_event_c::points() const
{
    QMutexLocker locker(&m_lock);
    QList<click_point> out;
    for (const click_point *point : m_points)
        out.append(*point);
    return out;
}
