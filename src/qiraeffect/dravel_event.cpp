#include "dravel_event.h"

#include "easing.h"
#include "point_list.h"
#include "product_config.h"
#include "qira_engine.h"

#include "shared/log.h"

#include <cmath>
#include <numbers>

dravel_event_c::dravel_event_c(qira_engine_c *engine, const QList<int> &pids, const qira_clock_c *clock)
    : m_clock(clock), m_engine(engine)
{
    UpdatePIDs(pids);
}

void dravel_event_c::UpdatePIDs(const QList<int> &pids)
{
    log_line(QStringLiteral("Dravel event UpdatePIDs."));
    QMutexLocker locker(&m_lock);
    if (pids.size() == 1 && pids.first() == qira_products::small_mouse_pid) {
        m_full_radius = 25;
    } else if (m_engine) {
        const QSize s = m_engine->area_size(pids);
        m_full_radius = std::max(s.width(), s.height());
    }
    log_line(QStringLiteral("Dravel event UpdatePIDs finished."));
}

void dravel_event_c::trigger(int number, int pid, bool held)
{
    const QPointF centre = m_engine ? m_engine->GetLedPoint(number, pid) : QPointF(-1, -1);
    QMutexLocker locker(&m_lock);
    if (held) {
        if (m_idle) {
            m_idle = false;
            m_last_ms = m_clock->now_ms();
        }
        m_direction = 1;
    } else {
        m_direction = -1;
    }
    m_elapsed = 0;
    m_centre = centre;
}

bool dravel_event_c::advance()
{
    QMutexLocker locker(&m_lock);
    if (m_idle) {
        // A release without a press: there is no disc to shrink.
        m_current_radius = 0;
        m_elapsed = 0;
        return true;
    }
    const qint64 now = m_clock->now_ms();
    m_elapsed += float(now - m_last_ms);
    m_last_ms = now;
    const float t = std::min(1.0f, m_elapsed / m_duration);
    if (m_direction > 0) {
        m_current_radius = int(smoothstep_lerp(0, float(m_full_radius), t));
        return false;
    }
    m_current_radius = int(smoothstep_lerp(float(m_full_radius), 0, t));
    if (m_current_radius > 0)
        return false;
    m_elapsed = 0;
    m_idle = true;
    return true;
}

QiraColor dravel_event_c::apply(QPointF cell, const QiraColor &colour) const
{
    const double d = distance_between(cell, m_centre);
    if (d >= m_current_radius)
        return colour;
    const float w = std::cos(float(d) / float(m_current_radius) * std::numbers::pi_v<float> / 2);
    return QiraColor::over(m_colour.with_alpha(w), colour.with_alpha(1 - w)).adjust(0.5f, m_intensity);
}

void dravel_event_c::set_intensity(float intensity)
{
    QMutexLocker locker(&m_lock);
    m_intensity = intensity;
}
