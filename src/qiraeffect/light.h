#pragma once
// One soft light drifting between spots near the canvas corners. Cells near it take its hue,
// cells far from it a hue a quarter turn further on.
#include "qira_clock.h"
#include "qira_color.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <array>

class qira_effect_c;

class light_c {
public:
    static constexpr int palette_size = 180;

    explicit light_c(qira_effect_c *owner);

    void calculate_boundaries();
    void choose_target(bool first);
    void step(float speed);
    double distance_to(QPointF point) const;
    QiraColor colour_at(QPointF point) const { return colour_at_distance(distance_to(point)); }
    QiraColor colour_at_distance(double distance) const;
    void advance_hue();
    void nudge(int wheel);
    QPointF rotate_about_pivot(QPointF p, double degrees) const;
    void set_colour_index(int index) { m_colour_index = index; }

    int colour_index() const { return m_colour_index; }
    int id() const { return m_id; }
    QPointF position() const { return m_position; }
    QPointF target() const { return m_target; }
    double segment_duration() const { return m_duration; }
    float saturation_boost() const { return m_saturation_boost; }
    void set_position(QPointF p) { m_position = p; }

private:
    QPointF anchor(int quarter) const;

    qira_effect_c *m_owner;
    tick_timer m_ticks;
    int m_x_min = 0, m_y_min = 0, m_x_max = 0, m_y_max = 0;
    int m_colour_index = 0;
    int m_margin = 15;
    int m_id = 0;
    QPointF m_position, m_start, m_target;
    QRect m_lit_rect;
    QSize m_area_size;
    QSize m_canvas_size;
    float m_elapsed_total = 0;
    double m_span = 0;
    double m_duration = 0;
    std::array<QiraColor, palette_size> m_palette;
    float m_saturation_boost = 0;
    struct far_colour {
        int index = -1;
        float boost = 0, intensity = 0;
        QiraColor colour;
    };
    mutable far_colour m_far;
};
