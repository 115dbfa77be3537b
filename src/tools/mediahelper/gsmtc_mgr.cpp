#include "gsmtc_mgr.h"

#include <algorithm>

namespace {

struct fallback_name {
    std::string_view name;
    std::string_view display_name;
};

constexpr fallback_name fallback_names[] = {
    {"chrome", "Google Chrome"}, {"msedge", "Microsoft Edge"}, {"firefox", "Firefox"},
    {"spotify", "Spotify"},      {"vlc", "VLC media player"},
};

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

gsmtc_mgr_c::~gsmtc_mgr_c()
{
    shutdown();
}

bool gsmtc_mgr_c::init_GSMTC()
{
    if (m_players)
        return true;
    // A bus that answers late, or again after it was lost, is listed anew once it answers.
    m_players = platform::media_players_i::open(
        {[this](const std::string &id, const std::optional<platform::media_player> &player,
                platform::media_change change) { on_player(id, player, change); },
         [this] { take_up_sessions(); }, [this] { forget_sessions(); }});
    if (!m_players)
        return false;
    refresh_sessions();
    return true;
}

void gsmtc_mgr_c::shutdown()
{
    for (auto &[id, e] : m_sessions)
        e.session->shutdown();
    m_sessions.clear();
    m_current.clear();
    m_players.reset();
}

std::string gsmtc_mgr_c::resolve_app_name(const std::string &aumid, const std::string &identity)
{
    if (!identity.empty())
        return identity;
    if (aumid.empty())
        return "Unknown";
    std::string name = aumid;
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos)
        name = name.substr(slash + 1);
    // "firefox.instance_1234" is an instance of firefox.
    if (const size_t dot = name.rfind('.'); !name.empty() && dot != std::string::npos)
        name = name.substr(0, dot);
    for (const fallback_name &f : fallback_names)
        if (same_ignoring_case(name, f.name))
            return std::string(f.display_name);
    return name.empty() ? aumid : name;
}

gsmtc_mgr_c::entry gsmtc_mgr_c::make_entry(const platform::media_player &player)
{
    entry e{std::make_shared<gsmtc_c>(m_players.get(), player.id, resolve_app_name(player.id, player.identity))};
    if (e.session->update(player, {true, true, true}).began_playing)
        e.began_playing = ++m_play_count;
    return e;
}

void gsmtc_mgr_c::refresh_sessions()
{
    // Built apart and swapped in whole; a player that does not answer is left out.
    std::map<std::string, entry> fresh;
    for (const platform::media_player &player : m_players->list())
        fresh[player.id] = make_entry(player);
    for (auto &[id, e] : m_sessions)
        e.session->shutdown();
    m_sessions.swap(fresh);
    if (on_sessions_changed)
        on_sessions_changed();
    // A player that plays already is current from the start, which is no change of the current session.
    m_current = latest_playing();
}

void gsmtc_mgr_c::take_up_sessions()
{
    // The peer was told of no current session while the bus stood still or was lost: a player that
    // plays already is a change of it now.
    const std::string before = m_current;
    refresh_sessions();
    if (m_current != before)
        tell_current();
}

void gsmtc_mgr_c::on_player(const std::string &id, const std::optional<platform::media_player> &player,
                            platform::media_change change)
{
    const auto found = m_sessions.find(id);
    if (!player) {
        if (found == m_sessions.end())
            return;
        found->second.session->shutdown();
        m_sessions.erase(found);
        if (on_sessions_changed)
            on_sessions_changed();
        update_current();
        return;
    }
    if (found == m_sessions.end()) {
        m_sessions[id] = make_entry(*player);
        if (on_sessions_changed)
            on_sessions_changed();
        update_current();
        return;
    }
    const std::shared_ptr<gsmtc_c> session = found->second.session;
    const gsmtc_c::changes made = session->update(*player, change);
    if (made.began_playing)
        found->second.began_playing = ++m_play_count;
    if (on_session_event) {
        const GsmtcSnapshot snapshot = session->get_snapshot();
        if (made.media_properties)
            on_session_event("media_properties_changed", snapshot);
        if (made.playback_info)
            on_session_event("playback_info_changed", snapshot);
        if (made.timeline)
            on_session_event("timeline_properties_changed", snapshot);
    }
    update_current();
}

std::string gsmtc_mgr_c::latest_playing() const
{
    std::string current;
    std::uint64_t latest = 0;
    for (const auto &[id, e] : m_sessions)
        if (e.began_playing > latest) {
            latest = e.began_playing;
            current = id;
        }
    return current;
}

void gsmtc_mgr_c::update_current()
{
    const std::string current = latest_playing();
    if (current == m_current)
        return;
    m_current = current;
    tell_current();
}

void gsmtc_mgr_c::tell_current()
{
    if (!on_current_session_changed)
        return;
    const auto found = m_sessions.find(m_current);
    on_current_session_changed(m_current, found == m_sessions.end() ? std::string()
                                                                    : found->second.session->get_snapshot().app_name);
}

std::vector<GsmtcSnapshot> gsmtc_mgr_c::get_all_snapshots() const
{
    std::vector<GsmtcSnapshot> all;
    for (const auto &[id, e] : m_sessions)
        all.push_back(e.session->get_snapshot());
    return all;
}

std::optional<GsmtcSnapshot> gsmtc_mgr_c::get_current_snapshot() const
{
    const auto found = m_sessions.find(m_current);
    if (found == m_sessions.end())
        return std::nullopt;
    return found->second.session->get_snapshot();
}

std::shared_ptr<gsmtc_c> gsmtc_mgr_c::find(const std::string &aumid) const
{
    const auto found = m_sessions.find(aumid);
    return found == m_sessions.end() ? nullptr : found->second.session;
}

int gsmtc_mgr_c::descriptor() const
{
    return m_players ? m_players->descriptor() : -1;
}

std::chrono::milliseconds gsmtc_mgr_c::timeout() const
{
    return m_players ? m_players->timeout() : std::chrono::milliseconds(-1);
}

void gsmtc_mgr_c::process()
{
    if (!m_players || m_players->process())
        return;
    forget_sessions();
    shutdown();
}

void gsmtc_mgr_c::forget_sessions()
{
    const bool had_sessions = !m_sessions.empty();
    const bool had_current = !m_current.empty();
    for (auto &[id, e] : m_sessions)
        e.session->shutdown();
    m_sessions.clear();
    m_current.clear();
    if (had_sessions && on_sessions_changed)
        on_sessions_changed();
    if (had_current && on_current_session_changed)
        on_current_session_changed({}, {});
}
