#pragma once
#include "media_protocol.h"
#include "platform/media_players.h"

#include <memory>
#include <string>

/// One media player as the helper knows it: its latest state and its commands.
class gsmtc_c {
public:
    /// `players` reaches the player; it must outlive the session or `shutdown` must come first.
    gsmtc_c(platform::media_players_i *players, std::string aumid, std::string app_name);

    /// The events that a fresh reading makes.
    struct changes {
        bool media_properties = false;
        bool playback_info = false;
        bool timeline = false;
        bool began_playing = false;
    };
    /// Takes a fresh reading of the player. Nothing after `shutdown`.
    changes update(const platform::media_player &player, platform::media_change what);

    GsmtcSnapshot get_snapshot() const;
    const std::string &aumid() const { return m_aumid; }
    /// Ignores readings and commands from now on.
    void shutdown();

    /// Each is false when the player refused or did not answer in time; true also when the
    /// command makes no call.
    bool play_pause();
    bool stop();
    bool go_to_next_song();
    bool go_to_prev_song();
    bool trigger_rewind();
    bool trigger_forward();
    bool change_shuffle(bool shuffle);
    bool change_repeat_mode(std::int32_t mode);
    bool change_playback_position(std::int64_t value_ms);
    bool change_playback_rate(double rate);

    static playback_record read_playback_properties(const platform::media_player &player);

private:
    void update_media_info(const platform::media_player &player);
    void update_playback_info(const platform::media_player &player);
    void update_timeline(const platform::media_player &player);

    platform::media_players_i *m_players;
    std::string m_aumid;
    std::string m_app_name;
    std::string m_track_id;
    media_info_record m_media_info;
    playback_record m_properties;
    bool m_stopping = false;
};
