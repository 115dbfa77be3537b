// Which device source this process uses.
#include "platform/linux/udev_devices.h"
#include "platform/linux/udev_watch.h"
#include "platform/simulated/sim_devices.h"

#include <cstdlib>
#include <map>
#include <mutex>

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
    // The source is the one that the environment names now, as for the watch: a process that
    // names another simulator (or none) lists and opens the devices of that one. Each source
    // lives as long as the process, since callers keep what it opened.
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<hid_devices_i>> sources;
    const auto socket = simulator_socket();
    const std::lock_guard guard(lock);
    auto &source = sources[socket];
    if (!source) {
        if (!socket.empty())
            source = std::make_unique<sim::sim_devices>(socket);
        else
            source = std::make_unique<linux_impl::udev_devices>();
    }
    return *source;
}

std::unique_ptr<device_watch_i> device_watch_i::install(handler on_change)
{
    const auto socket = simulator_socket();
    if (!socket.empty())
        return sim::install_sim_watch(socket, std::move(on_change));
    return linux_impl::install_udev_watch(std::move(on_change));
}

}
