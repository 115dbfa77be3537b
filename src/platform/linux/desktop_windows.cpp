// A process's windows from the window manager's client list, and the active window's program (EWMH).
#include "platform/desktop_windows.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace platform {
namespace {

struct connection_deleter {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

/// How long a reading waits for the X server: one that stands still holds up its caller no longer.
constexpr std::chrono::milliseconds answer_limit{400};

template <typename R>
using reply_ptr = std::unique_ptr<R, decltype(&free)>;

/// The reply to request `sequence`, waited for at most `answer_limit`. Null for an error, a broken
/// connection or a server that did not answer in time; `late` then holds the request, whose reply the
/// next reading takes first.
template <typename R>
reply_ptr<R> wait_for_reply(xcb_connection_t *connection, unsigned int sequence,
                            std::optional<unsigned int> *late = nullptr)
{
    xcb_flush(connection);
    const auto until = std::chrono::steady_clock::now() + answer_limit;
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    while (!xcb_poll_for_reply(connection, sequence, &reply, &error)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd entry{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (left.count() <= 0 || (poll(&entry, 1, int(left.count())) < 0 && errno != EINTR)) {
            if (late)
                *late = sequence;
            else
                xcb_discard_reply(connection, sequence);
            return {nullptr, &free};
        }
    }
    std::free(error);
    return {static_cast<R *>(reply), &free};
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    const auto reply = wait_for_reply<xcb_intern_atom_reply_t>(connection, cookie.sequence);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// The property's 32-bit values, or its bytes for an 8-bit property.
template <typename T>
std::vector<T> property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                        std::optional<unsigned int> *late = nullptr)
{
    auto cookie = xcb_get_property(connection, 0, window, name, type, 0, 4096);
    const auto reply = wait_for_reply<xcb_get_property_reply_t>(connection, cookie.sequence, late);
    if (!reply || reply->format != sizeof(T) * 8)
        return {};
    const auto *values = static_cast<const T *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / int(sizeof(T))};
}

} // namespace

std::vector<desktop_window> normal_windows_of(int pid)
{
    std::vector<desktop_window> found;
    std::unique_ptr<xcb_connection_t, connection_deleter> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return found;
    xcb_connection_t *c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t client_list = atom(c, "_NET_CLIENT_LIST"), wm_pid = atom(c, "_NET_WM_PID"),
                     window_type = atom(c, "_NET_WM_WINDOW_TYPE"), normal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL"),
                     state = atom(c, "_NET_WM_STATE"), skip_taskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    for (xcb_window_t window : property<uint32_t>(c, root, client_list, XCB_ATOM_WINDOW)) {
        const auto owner = property<uint32_t>(c, window, wm_pid, XCB_ATOM_CARDINAL);
        if (owner.empty() || owner.front() != uint32_t(pid))
            continue;
        // A window without a type is a normal one unless it belongs to another (a dialog).
        const auto types = property<uint32_t>(c, window, window_type, XCB_ATOM_ATOM);
        const bool is_normal = types.empty()
                                   ? property<uint32_t>(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).empty()
                                   : std::find(types.begin(), types.end(), normal) != types.end();
        const auto states = property<uint32_t>(c, window, state, XCB_ATOM_ATOM);
        if (!is_normal || std::find(states.begin(), states.end(), skip_taskbar) != states.end())
            continue;
        // WM_CLASS holds the instance and then the class, each ended by a zero.
        const auto names = property<char>(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        const std::string both(names.begin(), names.end());
        const auto end = both.find('\0');
        found.push_back({window, end == std::string::npos ? std::string() : std::string(both.c_str() + end + 1)});
    }
    return found;
}

namespace {

class x_foreground_program : public foreground_program_i {
public:
    explicit x_foreground_program(std::unique_ptr<xcb_connection_t, connection_deleter> connection)
        : m_connection(std::move(connection))
    {
        xcb_connection_t *c = m_connection.get();
        m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        m_active_window = atom(c, "_NET_ACTIVE_WINDOW");
        m_wm_pid = atom(c, "_NET_WM_PID");
    }

    std::string program_path() override
    {
        xcb_connection_t *c = m_connection.get();
        if (xcb_connection_has_error(c) || !caught_up())
            return {};
        const auto active = property<uint32_t>(c, m_root, m_active_window, XCB_ATOM_WINDOW, &m_late);
        if (active.empty() || active.front() == XCB_WINDOW_NONE)
            return {};
        const auto pid = property<uint32_t>(c, active.front(), m_wm_pid, XCB_ATOM_CARDINAL, &m_late);
        if (pid.empty() || pid.front() == 0)
            return {};
        // Another user's process keeps its program file to itself: the link can't be read.
        char target[PATH_MAX];
        const std::string link = "/proc/" + std::to_string(pid.front()) + "/exe";
        const ssize_t length = readlink(link.c_str(), target, sizeof target);
        if (length <= 0 || length == ssize_t(sizeof target))
            return {};
        return {target, size_t(length)};
    }

private:
    /// False while the server has not yet answered the request that ran out of time: until then
    /// a reading gives nothing at once, where it would wait again.
    bool caught_up()
    {
        if (!m_late)
            return true;
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (!xcb_poll_for_reply(m_connection.get(), *m_late, &reply, &error))
            return false;
        std::free(reply);
        std::free(error);
        m_late.reset();
        return true;
    }

    std::unique_ptr<xcb_connection_t, connection_deleter> m_connection;
    std::optional<unsigned int> m_late;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_active_window = XCB_ATOM_NONE;
    xcb_atom_t m_wm_pid = XCB_ATOM_NONE;
};

} // namespace

std::unique_ptr<foreground_program_i> foreground_program_i::open()
{
    std::unique_ptr<xcb_connection_t, connection_deleter> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    return std::make_unique<x_foreground_program>(std::move(connection));
}

}
