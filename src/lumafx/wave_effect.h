#pragma once
#include "lumafx/effect_base.h"

/// A rainbow that runs along the columns (direction 2) or the rows.
class wave_effect_c : public effect_base_c {
public:
    wave_effect_c();

protected:
    void compute_frame() override;

private:
    int m_offset = 0;
    QList<QColor> m_palette;
};
