#include "light_container.h"

#include "light.h"
#include "product_config.h"
#include "random_bounded.h"

#include "shared/log.h"

#include <cmath>

LightContainer::LightContainer(qira_effect_c *owner, QRecursiveMutex *lock) : m_owner(owner), m_lock(lock) {}

LightContainer::~LightContainer()
{
    clear();
}

void LightContainer::UpdatePIDs(const QList<int> &pids)
{
    log_line(QStringLiteral("LightContainer UpdatePIDs."));
    {
        QMutexLocker locker(m_lock);
        clear();
        bool five = false;
        for (int pid : pids)
            five = five || qira_products::five_light_pids.contains(pid);
        const int index = random_bounded_int(0, 179, false);
        for (int i = 0; i < (five ? 5 : 1); ++i) {
            auto *light = new light_c(m_owner);
            light->set_colour_index(index);
            m_lights.append(light);
        }
    }
    log_line(QStringLiteral("LightContainer UpdatePIDs finished."));
}

void LightContainer::CalculateBoundaries()
{
    log_line(QStringLiteral("LightContainer CalculateBoundaries."));
    {
        QMutexLocker locker(m_lock);
        for (light_c *light : std::as_const(m_lights))
            light->calculate_boundaries();
    }
    log_line(QStringLiteral("LightContainer CalculateBoundaries finished."));
}

void LightContainer::step(float speed)
{
    QMutexLocker locker(m_lock);
    for (light_c *light : std::as_const(m_lights))
        light->step(speed);
}

light_c *LightContainer::nearest_light(QPointF point, double *squared_distance) const
{
    // Squared distances order the lights as the distances do.
    light_c *best = nullptr;
    double best_distance = 0;
    for (light_c *light : m_lights) {
        const QPointF offset = light->position() - point;
        const double d = offset.x() * offset.x() + offset.y() * offset.y();
        if (!best || d < best_distance) {
            best = light;
            best_distance = d;
        }
    }
    if (squared_distance)
        *squared_distance = best_distance;
    return best;
}

QiraColor LightContainer::colour_at(QPointF point) const
{
    QMutexLocker locker(m_lock);
    double squared = 0;
    const light_c *light = nearest_light(point, &squared);
    return light ? light->colour_at_distance(std::sqrt(squared)) : QiraColor(0, 0, 0, 0);
}

void LightContainer::paint(qira_canvas &canvas) const
{
    QMutexLocker locker(m_lock);
    for (int x = 0; x < canvas.size(); ++x) {
        QList<QiraColor> &column = canvas[x];
        for (int y = 0; y < column.size(); ++y) {
            double squared = 0;
            const light_c *light = nearest_light(QPointF(x, y), &squared);
            column[y] = light ? light->colour_at_distance(std::sqrt(squared)) : QiraColor(0, 0, 0, 0);
        }
    }
}

QiraColor LightContainer::first_light_colour() const
{
    QMutexLocker locker(m_lock);
    return m_lights.isEmpty() ? QiraColor(0, 0, 0, 0) : m_lights.first()->colour_at_distance(0);
}

void LightContainer::nudge(int wheel)
{
    QMutexLocker locker(m_lock);
    for (light_c *light : std::as_const(m_lights))
        light->nudge(wheel);
}

void LightContainer::advance_hues()
{
    QMutexLocker locker(m_lock);
    for (light_c *light : std::as_const(m_lights))
        light->advance_hue();
}

void LightContainer::clear()
{
    QMutexLocker locker(m_lock);
    qDeleteAll(m_lights);
    m_lights.clear();
}
