// Which device source this process uses.
#include "platform/linux/udev_devices.h"
#include "platform/linux/udev_watch.h"
#include "platform/simulated/sim_devices.h"

#include <cstdlib>

namespace platform {
namespace {

std::string simulator_socket()
{
    const char *socket = std::getenv("ORVEX_SIMULATED_DEVICES");
    return socket ? socket : "";
}

} // namespace

hid_devices_i &hid_devices_i::instance()
{
    static const std::unique_ptr<hid_devices_i> devices = []() -> std::unique_ptr<hid_devices_i> {
        const auto socket = simulator_socket();
        if (!socket.empty())
            return std::make_unique<sim::sim_devices>(socket);
        return std::make_unique<linux_impl::udev_devices>();
    }();
    return *devices;
}

std::unique_ptr<device_watch_i> device_watch_i::install(handler on_change)
{
    const auto socket = simulator_socket();
    if (!socket.empty())
        return sim::install_sim_watch(socket, std::move(on_change));
    return linux_impl::install_udev_watch(std::move(on_change));
}

}
