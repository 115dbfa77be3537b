#pragma once
#include "gsmtc.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

/// The media players of the session, one `gsmtc_c` for each, and which one is current: the last
/// that began to play. Runs on one thread; the callbacks are called from `init_GSMTC` and `process`.
class gsmtc_mgr_c {
public:
    gsmtc_mgr_c() = default;
    ~gsmtc_mgr_c();

    gsmtc_mgr_c(const gsmtc_mgr_c &) = delete;
    gsmtc_mgr_c &operator=(const gsmtc_mgr_c &) = delete;

    std::function<void()> on_sessions_changed;
    std::function<void(const std::string &aumid, const std::string &app_name)> on_current_session_changed;
    std::function<void(const std::string &event, const GsmtcSnapshot &snapshot)> on_session_event;

    /// Starts watching the players and lists them; false without a session bus. A bus that
    /// stands still is waited for by `process`, which lists its players once it answers.
    bool init_GSMTC();
    /// Stops watching; the sessions go. A second call does nothing.
    void shutdown();

    std::vector<GsmtcSnapshot> get_all_snapshots() const;
    std::optional<GsmtcSnapshot> get_current_snapshot() const;
    /// The session of that key, shared with the caller for as long as it needs it; null when none.
    std::shared_ptr<gsmtc_c> find(const std::string &aumid) const;

    /// The display name: what the player calls itself, else a name made from its key.
    static std::string resolve_app_name(const std::string &aumid, const std::string &identity);

    /// The bus's descriptor, negative without one, and how long a wait for it may last.
    int descriptor() const;
    std::chrono::milliseconds timeout() const;
    /// Handles what arrived on the bus; a bus that has gone takes every session with it.
    void process();

private:
    struct entry {
        std::shared_ptr<gsmtc_c> session;
        std::uint64_t began_playing = 0; ///< order in which sessions began to play; 0 never
    };

    void refresh_sessions();
    /// The bus answers, late or again: its players are listed, and a current one is told.
    void take_up_sessions();
    /// The bus is gone with every player on it: the sessions go, and the pipe is told.
    void forget_sessions();
    void on_player(const std::string &id, const std::optional<platform::media_player> &player,
                   platform::media_change change);
    entry make_entry(const platform::media_player &player);
    /// The session that began to play last; empty when none plays.
    std::string latest_playing() const;
    void update_current();
    void tell_current();

    std::unique_ptr<platform::media_players_i> m_players;
    std::map<std::string, entry> m_sessions;
    std::string m_current;
    std::uint64_t m_play_count = 0;
};
