#pragma once
// The one thread that runs every effect's frames and every delegate's posting, each at its own
// period, paced by the monotonic clock. With nothing to run the thread ends: no wake-ups.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

class frame_client_i {
public:
    /// Runs one frame; the milliseconds until the next one, or a negative value to leave the loop.
    virtual int run_frame() = 0;
    virtual ~frame_client_i() = default;
};

class frame_loop_c {
public:
    using clock = std::chrono::steady_clock;

    frame_loop_c() = default;
    ~frame_loop_c();
    frame_loop_c(const frame_loop_c &) = delete;
    frame_loop_c &operator=(const frame_loop_c &) = delete;

    /// Runs the client's first frame after `first_delay_ms`; a client already there is rescheduled.
    void add(frame_client_i *client, int first_delay_ms = 0);
    /// Returns once the client is out of the loop and none of its frames runs.
    void remove(frame_client_i *client);
    /// Brings the client's next frame forward to at most `delay_ms` from now.
    void hurry(frame_client_i *client, int delay_ms);
    bool contains(frame_client_i *client);
    /// Whether the loop's thread runs.
    bool running();

    /// The library's loop.
    static frame_loop_c &instance();

private:
    void run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<frame_client_i *, clock::time_point> m_due;
    frame_client_i *m_current = nullptr;
    bool m_thread_running = false;
    bool m_quit = false;
    std::thread m_thread;
};
