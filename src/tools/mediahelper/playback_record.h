#pragma once
// A media session's controls, modes and timeline: the record that the media helper writes on the
// media pipe and that the system-media plug-in keeps, the same on both ends.
#include <cstdint>
#include <string_view>
#include <utility>

struct playback_record {
    bool is_channel_down_enabled = false;
    bool is_channel_up_enabled = false;
    bool is_fast_forward_enabled = false;
    bool is_next_enabled = false;
    bool is_pause_enabled = false;
    bool is_playback_position_enabled = false;
    bool is_playback_rate_enabled = false;
    bool is_play_enabled = false;
    bool is_play_pause_toggle_enabled = false;
    bool is_previous_enabled = false;
    bool is_record_enabled = false;
    bool is_repeat_enabled = false;
    bool is_rewind_enabled = false;
    bool is_shuffle_enabled = false;
    bool is_stop_enabled = false;
    bool is_shuffle_active = false;
    std::int32_t auto_repeat_mode = 0; ///< 0 none, 1 the track, 2 the list
    double playback_rate = 1.0;
    std::int32_t playback_status = 0;   ///< 2 playing, 1 paused, 0 anything else
    std::int64_t playback_position = 0; ///< milliseconds
    std::int64_t playback_duration = 0; ///< milliseconds
};

/// The sixteen flags under their names on the pipe, in the order in which the helper writes them.
inline constexpr std::pair<std::string_view, bool playback_record::*> playback_flags[] = {
    {"is_channel_down_enabled", &playback_record::is_channel_down_enabled},
    {"is_channel_up_enabled", &playback_record::is_channel_up_enabled},
    {"is_fast_forward_enabled", &playback_record::is_fast_forward_enabled},
    {"is_next_enabled", &playback_record::is_next_enabled},
    {"is_pause_enabled", &playback_record::is_pause_enabled},
    {"is_playback_position_enabled", &playback_record::is_playback_position_enabled},
    {"is_playback_rate_enabled", &playback_record::is_playback_rate_enabled},
    {"is_play_enabled", &playback_record::is_play_enabled},
    {"is_play_pause_toggle_enabled", &playback_record::is_play_pause_toggle_enabled},
    {"is_previous_enabled", &playback_record::is_previous_enabled},
    {"is_record_enabled", &playback_record::is_record_enabled},
    {"is_repeat_enabled", &playback_record::is_repeat_enabled},
    {"is_rewind_enabled", &playback_record::is_rewind_enabled},
    {"is_shuffle_enabled", &playback_record::is_shuffle_enabled},
    {"is_stop_enabled", &playback_record::is_stop_enabled},
    {"is_shuffle_active", &playback_record::is_shuffle_active},
};
