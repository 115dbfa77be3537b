#include "gsmtc.h"

#include <cmath>
#include <limits>

namespace {

/// Rewind and fast-forward move by this much.
constexpr std::int64_t skip_us = 10'000'000;

} // namespace

gsmtc_c::gsmtc_c(platform::media_players_i *players, std::string aumid, std::string app_name)
    : m_players(players), m_aumid(std::move(aumid)), m_app_name(std::move(app_name))
{}

playback_record gsmtc_c::read_playback_properties(const platform::media_player &p)
{
    playback_record r;
    const bool control = p.can_control;
    // Channels and recording have no counterpart on a desktop player.
    r.is_fast_forward_enabled = control && p.can_seek;
    r.is_rewind_enabled = control && p.can_seek;
    r.is_playback_position_enabled = control && p.can_seek;
    r.is_next_enabled = control && p.can_go_next;
    r.is_previous_enabled = control && p.can_go_previous;
    r.is_play_enabled = control && p.can_play;
    r.is_pause_enabled = control && p.can_pause;
    r.is_play_pause_toggle_enabled = control && (p.can_play || p.can_pause);
    r.is_stop_enabled = control;
    r.is_playback_rate_enabled = control && p.rate_adjustable;
    r.is_shuffle_enabled = control && p.has_shuffle;
    r.is_repeat_enabled = control && p.has_loop;
    r.is_shuffle_active = p.shuffle;
    r.auto_repeat_mode = int(p.loop);
    r.playback_rate = std::isfinite(p.rate) ? p.rate : 1.0;
    r.playback_status = p.state == platform::play_state::playing ? 2 : p.state == platform::play_state::paused ? 1 : 0;
    return r;
}

gsmtc_c::changes gsmtc_c::update(const platform::media_player &player, platform::media_change what)
{
    changes made;
    if (m_stopping)
        return made;
    const bool was_playing = m_properties.playback_status == 2;
    if (what.metadata)
        update_media_info(player);
    if (what.playback)
        update_playback_info(player);
    if (what.timeline)
        update_timeline(player);
    made.media_properties = what.metadata;
    made.playback_info = what.playback;
    made.timeline = what.timeline;
    made.began_playing = !was_playing && m_properties.playback_status == 2;
    return made;
}

void gsmtc_c::update_media_info(const platform::media_player &p)
{
    m_media_info = {m_aumid, p.id, m_app_name, p.title, p.artist, p.album};
    m_track_id = p.track_id;
    // The media properties carry the controls too; the timeline stays as it was read.
    playback_record fresh = read_playback_properties(p);
    fresh.playback_position = m_properties.playback_position;
    fresh.playback_duration = m_properties.playback_duration;
    m_properties = fresh;
}

void gsmtc_c::update_playback_info(const platform::media_player &p)
{
    playback_record fresh = read_playback_properties(p);
    fresh.playback_position = m_properties.playback_position;
    fresh.playback_duration = m_properties.playback_duration;
    m_properties = fresh;
}

void gsmtc_c::update_timeline(const platform::media_player &p)
{
    m_properties.playback_position = p.position_us / 1000;
    m_properties.playback_duration = p.length_us / 1000;
}

GsmtcSnapshot gsmtc_c::get_snapshot() const
{
    return {m_aumid, m_app_name, m_media_info, m_properties};
}

void gsmtc_c::shutdown()
{
    m_stopping = true;
    m_players = nullptr;
}

bool gsmtc_c::play_pause()
{
    if (m_stopping)
        return true;
    // The player's state now, not as last reported: a change it did not announce counts too.
    const std::optional<platform::media_player> now = m_players->read(m_aumid);
    if (!now)
        return false;
    return m_players->command(m_aumid, now->state == platform::play_state::playing ? platform::media_command::pause
                                                                                   : platform::media_command::play);
}

bool gsmtc_c::stop()
{
    return m_stopping || m_players->command(m_aumid, platform::media_command::stop);
}

bool gsmtc_c::go_to_next_song()
{
    return m_stopping || m_players->command(m_aumid, platform::media_command::next);
}

bool gsmtc_c::go_to_prev_song()
{
    return m_stopping || m_players->command(m_aumid, platform::media_command::previous);
}

bool gsmtc_c::trigger_rewind()
{
    return m_stopping || m_players->seek_by(m_aumid, -skip_us);
}

bool gsmtc_c::trigger_forward()
{
    return m_stopping || m_players->seek_by(m_aumid, skip_us);
}

bool gsmtc_c::change_shuffle(bool shuffle)
{
    return m_stopping || m_players->set_shuffle(m_aumid, shuffle);
}

bool gsmtc_c::change_repeat_mode(std::int32_t mode)
{
    if (m_stopping || mode < 0 || mode > 2)
        return true;
    return m_players->set_loop(m_aumid, platform::loop_mode(mode));
}

bool gsmtc_c::change_playback_position(std::int64_t value_ms)
{
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
    // A position that has no microsecond count, or a track that can't be named, makes no call.
    if (m_stopping || value_ms > limit || value_ms < -limit || m_track_id.empty())
        return true;
    return m_players->set_position(m_aumid, m_track_id, value_ms * 1000);
}

bool gsmtc_c::change_playback_rate(double rate)
{
    if (m_stopping || !std::isfinite(rate))
        return true;
    return m_players->set_rate(m_aumid, rate);
}
