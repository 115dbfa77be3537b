#pragma once
#include "platform/gamepads.h"

#include <string>

namespace platform::sim {

/// Null when the simulator can't be reached.
std::unique_ptr<gamepad_watch_i> install_sim_gamepad_watch(const std::string &socket_path,
                                                           gamepad_watch_i::handler on_change);

}
