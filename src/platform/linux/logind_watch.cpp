// Session and power events from logind. Lock and Unlock come from this user's session object,
// sleep and shutdown from the manager, and new sessions of other accounts from SessionNew.
#include "event_thread.h"
#include "watchers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <unistd.h>
#include <vector>

namespace platform::linux_impl {
namespace {

constexpr const char *service = "org.freedesktop.login1";
constexpr const char *manager_path = "/org/freedesktop/login1";
constexpr const char *manager_iface = "org.freedesktop.login1.Manager";
constexpr const char *session_iface = "org.freedesktop.login1.Session";

struct bus_deleter {
    void operator()(sd_bus *bus) const { sd_bus_flush_close_unref(bus); }
};

/// A session manager that answers at all does so at once; a call is given up after this, and asked again.
constexpr uint64_t call_limit_us = 5'000'000;
/// How long after a call that was not answered it is made again.
constexpr int ask_again_ms = 1000;

/// The path that the call answers; empty when it answered with an error or none, nothing when
/// no answer came.
std::optional<std::string> call_for_path(sd_bus *bus, const char *method, const char *signature, auto... args)
{
    sd_bus_message *reply = nullptr;
    std::optional<std::string> path;
    const int result =
        sd_bus_call_method(bus, service, manager_path, manager_iface, method, nullptr, &reply, signature, args...);
    if (result >= 0) {
        path.emplace();
        const char *found = nullptr;
        if (sd_bus_message_read(reply, "o", &found) >= 0 && found)
            path = found;
    } else if (result != -ETIMEDOUT && result != -ENOTCONN && result != -ECONNRESET) {
        path.emplace();
    }
    sd_bus_message_unref(reply);
    return path;
}

/// The session of this process; logind's own look-up first, then the session named by the
/// environment, then the first session of this user. Empty when the session manager knows none;
/// nothing when it did not answer, so that it is asked again.
std::optional<std::string> own_session(sd_bus *bus)
{
    bool unanswered = false;
    const auto found = [&](const std::optional<std::string> &path) {
        unanswered = unanswered || !path;
        return path && !path->empty();
    };
    if (auto path = call_for_path(bus, "GetSessionByPID", "u", static_cast<uint32_t>(getpid())); found(path))
        return path;
    if (const char *id = std::getenv("XDG_SESSION_ID"); id && *id)
        if (auto path = call_for_path(bus, "GetSession", "s", id); found(path))
            return path;
    sd_bus_message *reply = nullptr;
    std::string path;
    const int listed =
        sd_bus_call_method(bus, service, manager_path, manager_iface, "ListSessions", nullptr, &reply, "");
    if (listed >= 0 && sd_bus_message_enter_container(reply, 'a', "(susso)") > 0) {
        const char *id, *user, *seat, *object;
        uint32_t uid;
        while (path.empty() && sd_bus_message_read(reply, "(susso)", &id, &uid, &user, &seat, &object) > 0)
            if (uid == getuid())
                path = object;
    }
    sd_bus_message_unref(reply);
    unanswered = unanswered || listed == -ETIMEDOUT || listed == -ENOTCONN || listed == -ECONNRESET;
    if (path.empty() && unanswered)
        return std::nullopt;
    return path;
}

class logind_watch final : public session_watch_i {
public:
    logind_watch(sd_bus *bus, session_watch_i::handler on_event, std::function<void()> on_lost)
        : m_bus(bus), m_descriptor(sd_bus_get_fd(bus)), m_on_event(std::move(on_event)), m_on_lost(std::move(on_lost))
    {
        subscribe();
        m_thread = std::make_unique<event_thread>([this] { return sd_bus_get_fd(m_bus.get()); },
                                                  [this] { return sd_bus_get_events(m_bus.get()); },
                                                  [this] { return timeout_ms(); }, [this] { return drain(); });
    }

    ~logind_watch() override
    {
        // A call to a bus peer that stands still ends at once when the connection closes under it, so
        // that the owner never waits for the watcher's thread.
        {
            std::lock_guard lock(m_descriptor_mutex);
            m_closing = true;
            if (m_descriptor >= 0)
                shutdown(m_descriptor, SHUT_RDWR);
        }
        m_thread.reset();
        for (auto *slot : m_slots)
            sd_bus_slot_unref(slot);
    }

private:
    using callback = int (logind_watch::*)(sd_bus_message *);

    void subscribe()
    {
        match<&logind_watch::on_sleep>("PrepareForSleep", manager_path, manager_iface);
        match<&logind_watch::on_shutdown>("PrepareForShutdown", manager_path, manager_iface);
        match<&logind_watch::on_session_new>("SessionNew", manager_path, manager_iface);
        match<&logind_watch::on_session_removed>("SessionRemoved", manager_path, manager_iface);
        match<&logind_watch::on_lock>("Lock", nullptr, session_iface);
        match<&logind_watch::on_unlock>("Unlock", nullptr, session_iface);
    }

    /// A bus that never answered the connection has been given up by the library: it is asked
    /// again on a new one, so that a bus that goes on late is still watched. False without a bus.
    bool reconnect()
    {
        if (m_answered || m_closing)
            return false;
        sd_bus *bus = nullptr;
        if (sd_bus_open_system(&bus) < 0)
            return false;
        sd_bus_set_method_call_timeout(bus, call_limit_us);
        for (auto *slot : m_slots)
            sd_bus_slot_unref(slot);
        m_slots.clear();
        {
            std::lock_guard lock(m_descriptor_mutex);
            if (m_closing) {
                sd_bus_close_unref(bus);
                return false;
            }
            m_bus.reset(bus);
            m_descriptor = sd_bus_get_fd(bus);
        }
        subscribe();
        m_looked_up = false;
        return true;
    }

    template <callback member>
    static int trampoline(sd_bus_message *message, void *self, sd_bus_error *)
    {
        return (static_cast<logind_watch *>(self)->*member)(message);
    }

    /// Asks the bus daemon for the signal without waiting for its answer, so that the owner's thread
    /// never waits on a bus that stands still; the answer comes to `installed` on the watcher's thread.
    template <callback member>
    void match(const char *signal, const char *path, const char *iface)
    {
        sd_bus_slot *slot = nullptr;
        if (sd_bus_match_signal_async(m_bus.get(), &slot, service, path, iface, signal, &trampoline<member>, &installed,
                                      this) >= 0)
            m_slots.push_back(slot);
    }

    /// A match the daemon refused is dropped and the watch goes on with the others; without this
    /// answer the library would close the whole connection.
    static int installed(sd_bus_message *reply, void *self, sd_bus_error *)
    {
        // A request that was not answered in time (the watcher's thread was held in a look-up, or the
        // daemon stood still) has still reached the daemon, which makes the match when it goes on.
        if (!sd_bus_message_is_method_error(reply, nullptr) ||
            sd_bus_message_is_method_error(reply, SD_BUS_ERROR_NO_REPLY))
            return 0;
        auto &slots = static_cast<logind_watch *>(self)->m_slots;
        sd_bus_slot *slot = sd_bus_get_current_slot(sd_bus_message_get_bus(reply));
        if (const auto found = std::find(slots.begin(), slots.end(), slot); found != slots.end()) {
            slots.erase(found);
            sd_bus_slot_unref(slot);
        }
        return 0;
    }

    int timeout_ms()
    {
        uint64_t until = 0;
        if (sd_bus_get_timeout(m_bus.get(), &until) < 0 || until == UINT64_MAX)
            return m_looked_up ? -1 : ask_again_ms;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t now_us = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
        const int left = until <= now_us ? 0 : int(std::min<uint64_t>((until - now_us + 999) / 1000, INT_MAX));
        return m_looked_up ? left : std::min(left, ask_again_ms);
    }

    /// False once the bus is gone.
    bool drain()
    {
        // The session is looked up here, on the watcher's thread: logind may be slow to answer, and
        // one that did not answer is asked again rather than taken to know no session.
        if (!m_looked_up) {
            const auto session = own_session(m_bus.get());
            if (session) {
                m_session = *session;
                m_looked_up = true;
                if (m_session.empty() && m_on_lost)
                    return lost();
            } else if (m_closing) {
                return false;
            }
        }
        int result;
        while ((result = sd_bus_process(m_bus.get(), nullptr)) > 0) {
        }
        if (result >= 0 && sd_bus_is_ready(m_bus.get()) > 0)
            m_answered = true;
        return result >= 0 || reconnect() || lost();
    }

    /// Tells the owner, when it asked and is not closing the watch itself; false when the watch is to end.
    bool lost()
    {
        if (!m_on_lost || m_closing)
            return false;
        m_on_lost();
        return false;
    }

    int on_sleep(sd_bus_message *message)
    {
        int start = 0;
        if (sd_bus_message_read(message, "b", &start) >= 0)
            m_on_event(start ? session_event::suspending : session_event::resumed);
        return 0;
    }

    int on_shutdown(sd_bus_message *message)
    {
        int start = 0;
        if (sd_bus_message_read(message, "b", &start) >= 0 && start)
            m_on_event(session_event::ending);
        return 0;
    }

    int on_session_new(sd_bus_message *message)
    {
        const char *id = nullptr, *path = nullptr;
        if (sd_bus_message_read(message, "so", &id, &path) < 0 || !path || m_session == path)
            return 0;
        sd_bus_message *reply = nullptr;
        uint32_t uid = getuid();
        const char *user_path = nullptr;
        if (sd_bus_get_property(m_bus.get(), service, path, session_iface, "User", nullptr, &reply, "(uo)") >= 0)
            sd_bus_message_read(reply, "(uo)", &uid, &user_path);
        sd_bus_message_unref(reply);
        if (uid != getuid())
            m_on_event(session_event::other_session_logon);
        return 0;
    }

    bool own(sd_bus_message *message) const
    {
        const char *path = sd_bus_message_get_path(message);
        return path && m_session == path;
    }

    int on_session_removed(sd_bus_message *message)
    {
        const char *id = nullptr, *path = nullptr;
        if (sd_bus_message_read(message, "so", &id, &path) >= 0 && path && m_session == path)
            m_on_event(session_event::ending);
        return 0;
    }

    int on_lock(sd_bus_message *message)
    {
        m_on_event(own(message) ? session_event::locked : session_event::other_session_locked);
        return 0;
    }

    int on_unlock(sd_bus_message *message)
    {
        m_on_event(own(message) ? session_event::unlocked : session_event::other_session_unlocked);
        return 0;
    }

    std::unique_ptr<sd_bus, bus_deleter> m_bus;
    std::mutex m_descriptor_mutex;
    int m_descriptor;
    /// The bus has answered this connection once.
    bool m_answered = false;
    session_watch_i::handler m_on_event;
    std::function<void()> m_on_lost;
    std::string m_session;
    bool m_looked_up = false;
    std::atomic<bool> m_closing{false};
    std::vector<sd_bus_slot *> m_slots;
    std::unique_ptr<event_thread> m_thread;
};

} // namespace

std::unique_ptr<session_watch_i> watch_logind(session_watch_i::handler on_event, std::function<void()> on_lost)
{
    sd_bus *bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return nullptr;
    sd_bus_set_method_call_timeout(bus, call_limit_us);
    return std::make_unique<logind_watch>(bus, std::move(on_event), std::move(on_lost));
}

}
