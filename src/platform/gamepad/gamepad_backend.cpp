// Which gamepads this process uses.
#include "platform/linux/evdev_gamepads.h"
#include "platform/simulated/sim_gamepads.h"

#include <cstdlib>

namespace platform {

std::unique_ptr<gamepad_watch_i> gamepad_watch_i::install(handler on_change)
{
    const char *socket = std::getenv("ORVEX_SIMULATED_DEVICES");
    if (socket && *socket)
        return sim::install_sim_gamepad_watch(socket, std::move(on_change));
    return linux_impl::install_evdev_gamepad_watch(std::move(on_change));
}

}
