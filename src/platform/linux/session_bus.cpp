// Whether the session bus answers: a connection of its own through sd-bus, driven on its own
// thread until the bus has said hello. sd-bus gives up a connection that is not answered after a
// while; a new one is made then, so that a bus that goes on late is still taken up.
#include "platform/session_bus.h"
#include "event_thread.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <systemd/sd-bus.h>

namespace platform {
namespace {

constexpr const char *address_variable = "DBUS_SESSION_BUS_ADDRESS";

/// The address that a program of the session connects to: the one that the environment names,
/// else the user's bus in the runtime folder.
std::string session_bus_address()
{
    if (const char *address = std::getenv(address_variable); address && *address)
        return address;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? std::string("unix:path=") + runtime + "/bus" : std::string();
}

class bus_probe final : public session_bus_probe_i {
public:
    bus_probe(std::string address, std::function<void()> on_answer)
        : m_address(std::move(address)), m_on_answer(std::move(on_answer))
    {
        m_thread =
            std::make_unique<linux_impl::event_thread>([this] { return m_bus ? sd_bus_get_fd(m_bus) : -1; },
                                                       [this] { return m_bus ? sd_bus_get_events(m_bus) : 0; },
                                                       [this] { return timeout_ms(); }, [this] { return ask(); });
    }

    ~bus_probe() override
    {
        m_thread.reset();
        if (m_bus)
            sd_bus_close_unref(m_bus);
    }

    bus_state wait(std::chrono::milliseconds limit) override
    {
        std::unique_lock lock(m_mutex);
        m_known.wait_for(lock, limit, [this] { return m_state.has_value(); });
        return m_state.value_or(bus_state::silent);
    }

private:
    /// Runs on the probe's thread; false once the answer is known.
    bool ask()
    {
        if (!m_bus && !connect())
            return settle(bus_state::absent);
        int result;
        while ((result = sd_bus_process(m_bus, nullptr)) > 0) {
        }
        if (result >= 0 && sd_bus_is_ready(m_bus) > 0) {
            settle(bus_state::answers);
            if (m_on_answer)
                m_on_answer();
            return false;
        }
        if (result >= 0)
            return true;
        // Given up by the library or broken: asked again on a new connection.
        sd_bus_close_unref(m_bus);
        m_bus = nullptr;
        return connect() || settle(bus_state::absent);
    }

    bool connect()
    {
        sd_bus *bus = nullptr;
        if (m_address.empty() || sd_bus_new(&bus) < 0)
            return false;
        if (sd_bus_set_address(bus, m_address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
            sd_bus_start(bus) < 0) {
            sd_bus_close_unref(bus);
            return false;
        }
        m_bus = bus;
        return true;
    }

    /// False, so that the thread ends.
    bool settle(bus_state state)
    {
        {
            std::lock_guard lock(m_mutex);
            m_state = state;
        }
        m_known.notify_all();
        return false;
    }

    int timeout_ms() const
    {
        uint64_t until = 0;
        if (!m_bus || sd_bus_get_timeout(m_bus, &until) < 0 || until == UINT64_MAX)
            return -1;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t now_us = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
        return until <= now_us ? 0 : int(std::min<uint64_t>((until - now_us + 999) / 1000, INT_MAX));
    }

    const std::string m_address;
    std::function<void()> m_on_answer;
    sd_bus *m_bus = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_known;
    std::optional<bus_state> m_state;
    std::unique_ptr<linux_impl::event_thread> m_thread;
};

} // namespace

std::unique_ptr<session_bus_probe_i> session_bus_probe_i::start(std::function<void()> on_answer)
{
    return std::make_unique<bus_probe>(session_bus_address(), std::move(on_answer));
}

void session_bus_probe_i::out_of_reach(const std::function<void()> &connect)
{
    const char *before = std::getenv(address_variable);
    const std::optional<std::string> address = before ? std::optional<std::string>(before) : std::nullopt;
    // Not a socket: a connection to it is refused at once.
    setenv(address_variable, "unix:path=/dev/null", 1);
    connect();
    if (address)
        setenv(address_variable, address->c_str(), 1);
    else
        unsetenv(address_variable);
}

}
