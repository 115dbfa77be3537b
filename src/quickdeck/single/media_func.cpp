#include "quickdeck/single/media_func.h"

media_func_c::media_func_c(const QColor &default_color)
    : single_state_func_c({quickdeck_effect::fully_lit, 5, 255, default_color, 0}, light_setting::all_keys, 0, false)
{}

bool media_func_c::do_start()
{
    request_effect_update();
    set_lit(true);
    return true;
}
