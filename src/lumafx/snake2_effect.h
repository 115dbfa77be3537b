#pragma once
#include "lumafx/effect_base.h"

#include <optional>
#include <random>

/// A short snake that crawls over the zone's LEDs in random directions.
class snake2_effect_c : public effect_base_c {
public:
    snake2_effect_c();

    struct segment {
        QPoint position;
        QPoint previous;
        int level = 0;
        int number = 0;
    };
    QList<segment> segments() const;

protected:
    void compute_frame() override;
    void on_rebuilt() override;

private:
    void reset_segments();
    void move();
    bool on_canvas(QPoint p) const;
    /// The first selected cell from the head in a direction, skipping unselected ones.
    std::optional<QPoint> free_cell(int direction, bool allow_body) const;

    int m_counter = 0;
    int m_divisor = 6;
    QList<segment> m_segments;
    std::mt19937 m_random;
};
