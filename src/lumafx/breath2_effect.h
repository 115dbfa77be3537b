#pragma once
#include "lumafx/effect_base.h"

/// Light that swells outwards from the centre line of the zone and recedes again.
class breath2_effect_c : public effect_base_c {
public:
    breath2_effect_c() : effect_base_c(effect_id::breath_centre, true) {}

protected:
    void compute_frame() override;
    void on_rebuilt() override;

private:
    bool m_rising = true;
    int m_counter = 0;
    int m_maximum = 0;
    int m_spread = 6;
    double m_rate = 43.0;
    double m_factor = 1.0;
    QList<QPoint> m_centres;
};
