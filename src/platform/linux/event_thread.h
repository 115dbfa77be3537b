#pragma once
#include <functional>
#include <thread>

namespace platform::linux_impl {

/// A thread that runs `on_ready` and then sleeps on one descriptor until it is ready again, until
/// the object is destroyed or `on_ready` answers false (its source is gone). `timeout_ms` asks,
/// before each wait, how long the wait may last (-1: no limit).
class event_thread {
public:
    event_thread(std::function<int()> descriptor, std::function<int()> events, std::function<int()> timeout_ms,
                 std::function<bool()> on_ready);
    ~event_thread();

    event_thread(const event_thread &) = delete;
    event_thread &operator=(const event_thread &) = delete;

private:
    void run();

    std::function<int()> m_descriptor;
    std::function<int()> m_events;
    std::function<int()> m_timeout;
    std::function<bool()> m_on_ready;
    int m_stop = -1;
    std::thread m_thread;
};

}
