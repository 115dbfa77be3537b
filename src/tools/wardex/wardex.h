#pragma once
#include "platform/processes.h"
#include "platform/session_events.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class wakeup_i;
}

/// Watches the user's session: a lock closes the main program, and the unlock that follows starts
/// it again as it was, with its main window or in the tray.
class wardex_c {
public:
    /// `program` is the main program's file.
    explicit wardex_c(std::string program);
    ~wardex_c();

    /// Runs until the session ends or the program is asked to end; the exit code.
    int run();

private:
    void on_session_event(platform::session_event event);
    /// False when the program is to end.
    bool handle(platform::session_event event);
    void close_program();
    /// The main program's process, 0 when it does not run.
    int wardex_find_main_pid() const;
    void wardex_restart_main();

    std::string m_program;
    bool m_program_closed = false;
    bool m_restart_with_window = false;
    std::optional<std::chrono::steady_clock::time_point> m_close_at;
    std::vector<std::unique_ptr<platform::child_process_i>> m_children;

    std::unique_ptr<platform::wakeup_i> m_wakeup;
    std::mutex m_mutex;
    std::deque<platform::session_event> m_events;
};

/// Writes one debug line to the standard error output.
void wardex_debug(const char *format, ...) __attribute__((format(printf, 1, 2)));
