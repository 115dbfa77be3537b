#include "lumafx/fully_lit_effect.h"

void fully_lit_effect_c::start()
{
    show();
}

void fully_lit_effect_c::refresh()
{
    effect_base_c::refresh();
    show();
}

void fully_lit_effect_c::show()
{
    run_frame();
}

void fully_lit_effect_c::compute_frame()
{
    for (int i = 0; i < column_count(); ++i)
        for (int j = 0; j < m_base[i].size(); ++j)
            set_out_alpha(i, j, int(base_alpha(i, j) * m_brightness_factor));
}
