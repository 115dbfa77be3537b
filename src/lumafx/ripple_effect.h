#pragma once
#include "lumafx/effect_base.h"

/// A ring that spreads from a pressed LED.
class ripple_effect_c : public effect_base_c {
public:
    ripple_effect_c() : effect_base_c(effect_id::ripple, true) {}
    void trigger(light_module_i *device, int kind, const QColor *colour, int value, int param) override;
    u32 frame_interval() override;

protected:
    void customEvent(QEvent *event) override;
    void compute_frame() override;

private:
    struct ripple {
        int column = 0;
        int row = 0;
        int radius = 1;
    };

    bool m_new_input = false;
    int m_ring_width = 1;
    QList<ripple> m_pending_ripples, m_active_ripples;
    QList<QPoint> m_cells;
    /// Only touched by `trigger`, on the caller's thread.
    QMap<int, bool> m_pressed;
};
