#include "quickdeck/single/media_track_func.h"

#include "shared/kernel_access.h"

namespace {
constexpr u32 next_name = 294, previous_name = 295;
}

media_track_func_c::media_track_func_c() : media_func_c(QColor(255, 255, 255, 255)) {}

QString media_track_func_c::name()
{
    return get_translated_text(next() ? next_name : previous_name);
}

QString media_track_func_c::group()
{
    return next() ? QStringLiteral("NextTrack") : QStringLiteral("PrevTrack");
}

QString media_track_func_c::usage_target()
{
    return next() ? QStringLiteral("Next Track") : QStringLiteral("Previous Track");
}
