#include "tools/wardex/wardex.h"

#include "platform/desktop_windows.h"
#include "platform/quit_signals.h"
#include "platform/readiness.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

/// From a lock to the closing: a quick unlock keeps the program.
constexpr auto close_delay = 1500ms;
/// From the request to end to the kill.
constexpr auto end_grace = 1000ms;

void *window_handle(std::uint32_t window)
{
    return reinterpret_cast<void *>(std::uintptr_t(window));
}

} // namespace

void wardex_debug(const char *format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

wardex_c::wardex_c(std::string program) : m_program(std::move(program)) {}

wardex_c::~wardex_c() = default;

void wardex_c::on_session_event(platform::session_event event)
{
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }
    m_wakeup->raise();
}

int wardex_c::run()
{
    m_wakeup = platform::wakeup_i::create();
    auto quit = platform::quit_signals_i::install();
    // Without a session of this user there is nothing to watch; the program ends with it.
    auto watch = m_wakeup ? platform::session_watch_i::install_session_manager(
                                [this](platform::session_event e) { on_session_event(e); },
                                [this] { on_session_event(platform::session_event::ending); })
                          : nullptr;
    if (!watch || !quit) {
        wardex_debug("[session]A:InitInstance failed");
        return 0;
    }
    wardex_debug("[session]A: WM_CREATE");
    for (;;) {
        std::vector<int> descriptors{quit->descriptor(), m_wakeup->descriptor()};
        for (const auto &child : m_children)
            descriptors.push_back(child->descriptor());
        auto timeout = -1ms;
        if (m_close_at)
            timeout = std::max(
                0ms, std::chrono::ceil<std::chrono::milliseconds>(*m_close_at - std::chrono::steady_clock::now()));
        const auto ready = platform::wait_readable(descriptors, timeout);
        for (std::size_t index : ready) {
            if (index == 0) {
                wardex_debug("[session]A: WM_DESTROY");
                return 0;
            }
            if (index >= 2)
                m_children[index - 2]->reap();
        }
        std::erase_if(m_children, [](const auto &child) { return child->reap(); });

        m_wakeup->clear();
        std::deque<platform::session_event> events;
        {
            std::lock_guard lock(m_mutex);
            events.swap(m_events);
        }
        for (platform::session_event event : events) {
            if (!handle(event)) {
                wardex_debug("[session]A: WM_DESTROY");
                return 0;
            }
        }
        if (m_close_at && std::chrono::steady_clock::now() >= *m_close_at) {
            m_close_at.reset();
            wardex_debug("[session]A: TIMER hit");
            close_program();
        }
    }
}

bool wardex_c::handle(platform::session_event event)
{
    switch (event) {
    case platform::session_event::locked:
        wardex_debug("[session]A: WTS_SESSION_LOCK");
        // A second lock starts the wait again.
        m_close_at = std::chrono::steady_clock::now() + close_delay;
        break;
    case platform::session_event::unlocked:
        wardex_debug("[session]A: WTS_SESSION_UNLOCK");
        // An unlock within the wait keeps the program; one during the closing finds it closed.
        m_close_at.reset();
        if (m_program_closed)
            wardex_restart_main();
        break;
    case platform::session_event::ending:
        // The session's processes end with it, this one too.
        wardex_debug("[session]A: WTS_SESSION_LOGOFF");
        return false;
    default:
        break;
    }
    return true;
}

void wardex_c::close_program()
{
    wardex_debug("[session]A: CloseProgram");
    const int pid = wardex_find_main_pid();
    if (pid == 0) {
        wardex_debug("[session]A: pid is 0");
        return;
    }
    const auto windows = platform::normal_windows_of(pid);
    for (const auto &window : windows)
        wardex_debug("[session]A: Found the window: %p, class: %s", window_handle(window.id),
                     window.class_name.c_str());
    wardex_debug("[session]A: qt window count: %d", int(windows.size()));
    m_restart_with_window = !windows.empty();
    for (const auto &window : windows)
        wardex_debug("[session]A: Found the window, pid: %d, hwnd: %p", pid, window_handle(window.id));
    if (windows.empty())
        wardex_debug("[session]A: Didn't Find the window");
    // The program is asked to end whether or not it shows a window: it has its own quit handling.
    switch (platform::end_process(pid, end_grace)) {
    case platform::process_end::not_there:
        wardex_debug("[session]A: B process doesn't exist");
        m_program_closed = true;
        break;
    case platform::process_end::ended:
        wardex_debug("[session]A: B process closed");
        m_program_closed = true;
        break;
    case platform::process_end::killed:
        wardex_debug("[session]A: forcely terminate process B");
        m_program_closed = true;
        break;
    case platform::process_end::unknown:
        break;
    }
}

int wardex_c::wardex_find_main_pid() const
{
    // Only this session's processes of that very file count: a lock here leaves the program of the
    // user's other sessions alone.
    const auto pids = platform::session_processes_running(m_program);
    return pids.empty() ? 0 : pids.front();
}

void wardex_c::wardex_restart_main()
{
    wardex_debug("[session]A: Start the process");
    wardex_debug("[session]A: target path: %s", m_program.c_str());
    // Any argument keeps the main program in the tray.
    auto child = platform::child_process_i::start(m_program, m_restart_with_window ? std::vector<std::string>{}
                                                                                   : std::vector<std::string>{"0"});
    if (!child)
        return;
    m_children.push_back(std::move(child));
    m_program_closed = false;
}
