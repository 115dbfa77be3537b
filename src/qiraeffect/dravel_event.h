#pragma once
// The key-layer layer: a blue disc that grows from the key-layer key's LED while the key is held
// and shrinks once it is released.
#include "qira_clock.h"
#include "qira_color.h"

#include <QList>
#include <QMutex>
#include <QPointF>

class qira_engine_c;

class dravel_event_c {
public:
    dravel_event_c(qira_engine_c *engine, const QList<int> &pids, const qira_clock_c *clock);

    void UpdatePIDs(const QList<int> &pids);
    void trigger(int number, int pid, bool held);
    /// True once the disc has vanished.
    bool advance();
    /// Runs for every cell of a frame: the caller holds `lock()` across the frame.
    QiraColor apply(QPointF cell, const QiraColor &colour) const;
    void set_intensity(float intensity);
    QRecursiveMutex &lock() const { return m_lock; }

    int full_radius() const { return m_full_radius; }
    int current_radius() const { return m_current_radius; }
    QPointF centre() const { return m_centre; }
    float intensity() const { return m_intensity; }

private:
    QiraColor m_colour = QiraColor::from_rgba(50, 162, 219, 255);
    int m_duration = 500;
    int m_full_radius = 25;
    QPointF m_centre{-1, -1};
    int m_direction = 1;
    int m_current_radius = 0;
    const qira_clock_c *m_clock;
    qint64 m_last_ms = 0;
    float m_elapsed = 0;
    bool m_idle = true;
    float m_intensity = 0.5f;
    qira_engine_c *m_engine;
    mutable QRecursiveMutex m_lock;
};
