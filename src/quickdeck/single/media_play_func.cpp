#include "quickdeck/single/media_play_func.h"

#include "shared/kernel_access.h"

namespace {
constexpr u32 play_name = 293;
}

media_play_func_c::media_play_func_c() : media_func_c(QColor(81, 255, 0, 255)) {}

QString media_play_func_c::name()
{
    return get_translated_text(play_name);
}
