#pragma once
// The click layer: a glow in the lights' complementary hue around each clicked LED, which swells
// while the clicks repeat and fades once they stop.
#include "qira_clock.h"
#include "qira_color.h"

#include <QList>
#include <QMutex>
#include <QPointF>

class qira_engine_c;

struct click_point {
    QPointF position;
    double strength = 0;
    /// (strength / divisor)² near the point (within one cell) and beyond it, kept with the strength.
    double near_reach = 0, far_reach = 0;
    qint64 started_ms = 0;
    double level = 0;
};

class click_event_c {
public:
    click_event_c(qira_engine_c *engine, const QList<int> &pids, const qira_clock_c *clock);
    ~click_event_c();

    void UpdatePIDs(const QList<int> &pids);
    void trigger(int number, int pid);
    /// True when no point is left.
    bool advance();
    /// Runs for every cell of a frame: the caller holds `lock()` across the frame.
    QiraColor apply(QPointF cell, const QiraColor &colour, const QiraColor &base) const;
    void set_intensity(float intensity);
    QRecursiveMutex &lock() const { return m_lock; }

    int radius() const { return m_radius; }
    double divisor() const { return m_divisor; }
    double rise_step() const { return m_rise_step; }
    double fall_step() const { return m_fall_step; }
    float intensity() const { return m_intensity; }
    QList<click_point> points() const;

private:
    /// The live point exactly at p, null when there is none.
    click_point *has_point(QPointF p) const;
    void clear_points();

    qint64 m_hold = 400;
    qint64 m_rise_window = 30;
    int m_radius = 110;
    int m_phase = 0;
    double m_divisor = 10.0;
    double m_rise_step = 0.035f;
    double m_fall_step = 0.03f;
    bool m_single_mouse = false;
    float m_intensity = 0.5f;
    qira_engine_c *m_engine;
    const qira_clock_c *m_clock;
    QList<click_point *> m_points;
    // The base colour is the same for every cell of a frame: its complement is kept.
    mutable QiraColor m_complement_of, m_complement;
    mutable bool m_has_complement = false;
    mutable QRecursiveMutex m_lock;
};
