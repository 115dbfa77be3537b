#pragma once
// The moving lights of the ambient layer. Every operation holds the effect object's lock.
#include "canvas.h"

#include <QList>
#include <QMutex>
#include <QPointF>

class light_c;
class qira_effect_c;

class LightContainer {
public:
    LightContainer(qira_effect_c *owner, QRecursiveMutex *lock);
    virtual ~LightContainer();

    void UpdatePIDs(const QList<int> &pids);
    void CalculateBoundaries();
    void step(float speed);
    /// The colour that the nearest light gives the point; transparent black with no light.
    QiraColor colour_at(QPointF point) const;
    /// `colour_at` of every cell of the canvas, under one hold of the lock.
    void paint(qira_canvas &canvas) const;
    /// The first light's own hue; transparent black with no light.
    QiraColor first_light_colour() const;
    void nudge(int wheel);
    void advance_hues();
    void clear();

    QList<light_c *> lights() const { return m_lights; }

private:
    light_c *nearest_light(QPointF point, double *squared_distance) const;

    QList<light_c *> m_lights;
    qira_effect_c *m_owner;
    QRecursiveMutex *m_lock;
};
