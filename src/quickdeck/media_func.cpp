#include "media_func.h"

#include "shared/kernel_access.h"

struct media_func_c::kind {
    int function_id;
    const char *group;
    u32 name_text;
    const char *usage_target;
    QColor color;
};

namespace {
// clang-format off
const media_func_c::kind kinds[] = {
    {quickdeck_function_id::next_track,     "NextTrack", 294, "Next Track",     QColor(255, 255, 255, 255)},
    {quickdeck_function_id::previous_track, "PrevTrack", 295, "Previous Track", QColor(255, 255, 255, 255)},
    {quickdeck_function_id::play_pause,     "PlayPause", 293, "Play/Pause",     QColor(81, 255, 0, 255)},
};
// clang-format on

int kind_index(int function_id)
{
    for (int i = 0; i < int(std::size(kinds)); ++i)
        if (kinds[i].function_id == function_id)
            return i;
    return 1; // a track key other than "next" is "previous"
}

light_setting media_defaults(int function_id)
{
    return {quickdeck_effect::fully_lit, 5, 255, kinds[kind_index(function_id)].color, 0};
}
} // namespace

media_func_c::media_func_c(int function_id)
    : single_state_func_c(media_defaults(function_id), light_setting::all_keys, 0, false),
      m_kind(kind_index(function_id))
{}

const media_func_c::kind &media_func_c::own() const
{
    return kinds[m_kind];
}

QString media_func_c::name()
{
    return get_translated_text(own().name_text);
}

QString media_func_c::group()
{
    return QString::fromLatin1(own().group);
}

QString media_func_c::usage_target()
{
    return QString::fromLatin1(own().usage_target);
}

bool media_func_c::do_start()
{
    request_effect_update();
    set_lit(true);
    return true;
}
