#pragma once
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

/// What is known of the session's message bus. One that accepts a connection and then says
/// nothing stands still, which is not the same as having none.
enum class bus_state { answers, absent, silent };

/// Asks the session bus, on a thread of its own, whether it answers, and goes on asking one that
/// stands still, on a new connection whenever the last has waited too long, until it answers.
class session_bus_probe_i {
public:
    /// Starts asking at once. `on_answer` runs once, on the probe's thread, when the bus has
    /// answered, however late. Null when no thread can be made.
    static std::unique_ptr<session_bus_probe_i> start(std::function<void()> on_answer);

    /// What is known once the bus has answered or refused, or `limit` has passed: `silent` then,
    /// and the probe goes on asking.
    virtual bus_state wait(std::chrono::milliseconds limit) = 0;

    /// Runs `connect` with the session bus out of this process's reach: a connection that it makes
    /// to the session bus fails at once. Programs started later, and connections made later, reach
    /// the bus as before. Called before any thread but the probe's looks at the environment.
    static void out_of_reach(const std::function<void()> &connect);

    virtual ~session_bus_probe_i() = default;
};

}
