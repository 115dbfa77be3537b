#pragma once
#include <functional>
#include <memory>

namespace platform {

enum class session_event {
    locked,                 ///< this user's session was locked
    unlocked,               ///< this user's session was unlocked
    other_session_locked,   ///< another session of the seat was locked
    other_session_unlocked, ///< another session was unlocked: this one is in the background
    other_session_logon,    ///< another account logged on
    ending,                 ///< the system is about to shut down or the session to end
    suspending,
    resumed,
    display_off,
    display_on,
    display_dimmed,
};

/// Reports changes of the user's session, of power and of the display for as long as it lives.
/// The handler runs on a thread of the watcher's own.
class session_watch_i {
public:
    using handler = std::function<void(session_event)>;

    /// Null when neither the session manager nor the display can be reached.
    static std::unique_ptr<session_watch_i> install(const handler &on_event);

    /// The session manager's events alone. `on_lost` runs once, on the watcher's thread, when the
    /// session manager is gone or knows no session of this user. Null when it can't be reached.
    static std::unique_ptr<session_watch_i> install_session_manager(handler on_event, std::function<void()> on_lost);

    virtual ~session_watch_i() = default;
};

}
