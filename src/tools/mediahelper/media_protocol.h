#pragma once
// The lines of the media pipe: the session object and the responses and events that the helper
// writes, and the scanner that reads the members of a request.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct media_info_record {
    std::string session_id;
    std::string source_app_id;
    std::string app_name;
    std::string title;
    std::string artist;
    std::string album_title;
};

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

/// One media session at one moment.
struct GsmtcSnapshot {
    std::string aumid; ///< the session's key
    std::string app_name;
    media_info_record media_info;
    playback_record playback_properties;
};

/// A failure while reading a request whose text goes back to the plug-in.
class request_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writing. Every text comes out as valid UTF-8.
std::string json_escape(std::string_view text);
std::string media_info_to_json(const media_info_record &info);
std::string playback_properties_to_json(const playback_record &properties);
std::string session_to_json(const GsmtcSnapshot &snapshot);
std::string sessions_to_json(const std::vector<GsmtcSnapshot> &snapshots);

/// `member` is the further member's text ("name":value), or empty.
std::string make_ok_response(std::string_view command, std::string_view member = {});
std::string make_error_response(std::string_view command, std::string_view error);
std::string make_sessions_changed_event(const std::vector<GsmtcSnapshot> &snapshots);
std::string make_current_session_changed_event(const std::optional<GsmtcSnapshot> &snapshot);
std::string make_session_event(std::string_view event, const GsmtcSnapshot &snapshot);

/// The line the helper writes right after connecting.
inline constexpr std::string_view connect_line =
    R"({"type":"response","command":"connect","ok":true,"message":"connected"})";

// Reading: each finds the first occurrence of the quoted key anywhere in the line and the value
// after the colon that follows it. The number readers throw `request_error` for a text that is
// no number or is out of range.
bool json_read_string(std::string_view line, std::string_view key, std::string &out);
bool json_read_bool(std::string_view line, std::string_view key, bool &out);
bool json_read_int(std::string_view line, std::string_view key, std::int32_t &out);
bool json_read_int64(std::string_view line, std::string_view key, std::int64_t &out);
bool json_read_double(std::string_view line, std::string_view key, double &out);
