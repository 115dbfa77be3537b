#pragma once
// The media players of the desktop session: what each plays, its controls and its timeline, with
// a report whenever one appears, goes or changes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class play_state { stopped, paused, playing };
enum class loop_mode { none, track, list };

/// One player as it last described itself. Times are microseconds.
struct media_player {
    std::string id;       ///< unique among the running players and stable while one runs
    std::string identity; ///< the name the player gives itself; may be empty
    std::string desktop_entry;
    std::string track_id; ///< needed to set a position within the track
    std::string title;
    std::string artist; ///< several artists joined by ", "
    std::string album;
    play_state state = play_state::stopped;
    bool can_control = false;
    bool can_play = false;
    bool can_pause = false;
    bool can_go_next = false;
    bool can_go_previous = false;
    bool can_seek = false;
    bool has_shuffle = false;
    bool shuffle = false;
    bool has_loop = false;
    loop_mode loop = loop_mode::none;
    bool rate_adjustable = false;
    double rate = 1.0;
    std::int64_t position_us = 0;
    std::int64_t length_us = 0;
};

/// What a report says has changed; several may change at once.
struct media_change {
    bool metadata = false; ///< the track or what is known of it
    bool playback = false; ///< state, controls, modes or rate
    bool timeline = false; ///< the position moved other than by playing on
};

enum class media_command { play, pause, stop, next, previous };

class media_players_i {
public:
    /// `player` holds the player's fresh state, or none when the player has gone. `connected`: the
    /// bus answers, after `open` or after it was lost, and `list` gives its players; `lost`: the
    /// connection is gone with every player on it, and a new one is being made.
    struct handlers {
        std::function<void(const std::string &id, const std::optional<media_player> &player, media_change)> changed;
        std::function<void()> connected;
        std::function<void()> lost;
    };

    /// Null when the session's message bus can't be reached. A bus that accepts the connection
    /// and says nothing is waited for by `process`, never by `open`: until it has answered, `list`
    /// is empty and every call fails at once; a connection that has not answered within
    /// `connect_limit`, or that fails later, is made anew. Changes are reported from `process`, on
    /// the caller's thread; watching begins before the first `list`.
    static std::unique_ptr<media_players_i> open(handlers on_event,
                                                 std::chrono::milliseconds connect_limit = default_connect_limit);

    /// Every bus call waits at most this long.
    static constexpr std::chrono::milliseconds call_limit{1000};
    /// A bus that answers says so within milliseconds; one that has not in this time stands still.
    static constexpr std::chrono::milliseconds default_connect_limit{30000};

    /// The running players, read anew; one that does not answer in time is left out.
    virtual std::vector<media_player> list() = 0;
    /// One player read anew; none when it is gone or does not answer in time.
    virtual std::optional<media_player> read(const std::string &id) = 0;

    /// Each waits for the player's answer; false when it refused or did not answer in time.
    virtual bool command(const std::string &id, media_command command) = 0;
    virtual bool seek_by(const std::string &id, std::int64_t offset_us) = 0;
    virtual bool set_position(const std::string &id, const std::string &track_id, std::int64_t position_us) = 0;
    virtual bool set_shuffle(const std::string &id, bool on) = 0;
    virtual bool set_loop(const std::string &id, loop_mode mode) = 0;
    virtual bool set_rate(const std::string &id, double rate) = 0;

    /// Readable when there is something to process.
    virtual int descriptor() const = 0;
    /// How long a wait for the descriptor may last before `process` is due again (negative: no limit).
    virtual std::chrono::milliseconds timeout() const = 0;
    /// Handles what has arrived and reports the changes; false once the bus has gone and no new
    /// connection can be made.
    virtual bool process() = 0;

    virtual ~media_players_i() = default;
};

}
