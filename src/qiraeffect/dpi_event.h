#pragma once
// The DPI layer: a ring in the new DPI colour that runs outward from the middle of the lit
// devices when the DPI goes up, and inward when it goes down.
#include "qira_color.h"

#include <QList>
#include <QMutex>
#include <QPointF>

class qira_engine_c;

struct dpi_ring {
    int direction = 1;
    QiraColor colour;
    int radius = 1;
    int live = 1;
    int weight_divisor = 1;

    /// How far inside the ring's circle a point at `distance` from the centre lies.
    double edge_offset(double distance) const { return radius - distance; }
};

class dpi_event_c {
public:
    dpi_event_c(qira_engine_c *engine, const QList<int> &pids);

    void UpdatePIDs(const QList<int> &pids);
    void trigger(const QiraColor &colour, bool up);
    /// True when no ring is left.
    bool advance();
    /// Runs for every cell of a frame: the caller holds `lock()` across the frame.
    QiraColor apply(QPointF cell, const QiraColor &colour) const;
    void set_intensity(float intensity);
    QRecursiveMutex &lock() const { return m_lock; }

    QPointF centre() const { return m_centre; }
    int maximum_radius() const { return m_maximum_radius; }
    QList<dpi_ring> rings() const;
    float intensity() const { return m_intensity; }

private:
    QiraColor tint(const QiraColor &colour, double x, int index) const;

    int m_band = 12;
    int m_step = 2;
    float m_intensity = 0.5f;
    QPointF m_centre{96, 60};
    int m_maximum_radius = (12 + 108) / 4;
    QList<dpi_ring> m_rings;
    qira_engine_c *m_engine;
    mutable QRecursiveMutex m_lock;
};
