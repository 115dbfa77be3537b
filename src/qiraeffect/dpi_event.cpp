#include "dpi_event.h"

#include "point_list.h"
#include "qira_engine.h"

#include "shared/log.h"

#include <cmath>
#include <numbers>

dpi_event_c::dpi_event_c(qira_engine_c *engine, const QList<int> &pids) : m_engine(engine)
{
    UpdatePIDs(pids);
}

void dpi_event_c::UpdatePIDs(const QList<int> &pids)
{
    log_line(QStringLiteral("DPI event UpdatePIDs."));
    if (!m_engine)
        return;
    QMutexLocker locker(&m_lock);
    const QRect r = m_engine->lit_rect(pids);
    m_maximum_radius = std::max(r.height(), r.width());
    m_centre = QPointF(r.left() + r.width() / 2, r.top() + r.height() / 2);
    log_line(QStringLiteral("DPI event UpdatePIDs finished."));
}

void dpi_event_c::trigger(const QiraColor &colour, bool up)
{
    QMutexLocker locker(&m_lock);
    dpi_ring ring;
    ring.direction = up ? 1 : -1;
    ring.radius = up ? 1 : m_maximum_radius;
    ring.colour = colour;
    m_rings.append(ring);
}

bool dpi_event_c::advance()
{
    QMutexLocker locker(&m_lock);
    if (m_rings.isEmpty())
        return true;
    for (qsizetype i = m_rings.size() - 1; i >= 0; --i) {
        dpi_ring &ring = m_rings[i];
        ring.radius += m_step * ring.direction;
        if (ring.radius > m_maximum_radius || ring.radius <= 0)
            ring.live = 0;
        if (!ring.live)
            m_rings.removeAt(i);
    }
    return false;
}

QiraColor dpi_event_c::apply(QPointF cell, const QiraColor &colour) const
{
    const double d = distance_between(cell, m_centre);
    double best = d;
    int index = -1;
    for (int i = 0; i < m_rings.size(); ++i) {
        const double v = m_rings[i].edge_offset(d);
        if (v < best) {
            best = v;
            index = i;
        }
    }
    return tint(colour, best, index);
}

QiraColor dpi_event_c::tint(const QiraColor &colour, double x, int index) const
{
    if (index == -1 || x > m_band)
        return colour;
    float w = x == m_band / 2 ? 1.0f : std::cos(float(x) / float(m_band) * std::numbers::pi_v<float> / 2);
    w /= float(m_rings[index].weight_divisor);
    return QiraColor::over(m_rings[index].colour.with_alpha(w), colour.with_alpha(1 - w)).adjust(0.5f, m_intensity);
}

void dpi_event_c::set_intensity(float intensity)
{
    QMutexLocker locker(&m_lock);
    m_intensity = intensity;
}

QList<dpi_ring> dpi_event_c::rings() const
{
    QMutexLocker locker(&m_lock);
    return m_rings;
}
