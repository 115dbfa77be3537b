#include "platform/linux/event_thread.h"
#include "platform/simulated/sim_devices.h"

#include <poll.h>
#include <unistd.h>

namespace platform::sim {
namespace {

class sim_watch final : public device_watch_i {
public:
    sim_watch(int socket, device_watch_i::handler on_change) : m_socket(socket), m_on_change(std::move(on_change))
    {
        m_thread = std::make_unique<linux_impl::event_thread>([this] { return m_socket; }, [] { return POLLIN; },
                                                              [] { return -1; }, [this] { return drain(); });
    }

    ~sim_watch() override
    {
        m_thread.reset();
        close(m_socket);
    }

private:
    /// False once the simulator went away, and its devices with it.
    bool drain()
    {
        pollfd ready{m_socket, POLLIN, 0};
        while (poll(&ready, 1, 0) > 0) {
            const auto frame = receive_frame(m_socket);
            if (!frame)
                return false;
            if (frame->kind == frame::change)
                m_on_change(frame->value != 0, frame->vendor_id, frame->product_id);
        }
        return true;
    }

    int m_socket;
    device_watch_i::handler m_on_change;
    std::unique_ptr<linux_impl::event_thread> m_thread;
};

} // namespace

std::unique_ptr<device_watch_i> install_sim_watch(const std::string &socket_path, device_watch_i::handler on_change)
{
    const int fd = open_watch(socket_path);
    return fd < 0 ? nullptr : std::make_unique<sim_watch>(fd, std::move(on_change));
}

}
