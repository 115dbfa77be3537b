#pragma once
#include "platform/gamepads.h"

namespace platform::linux_impl {

/// The system's gamepads: event nodes of the input subsystem that udev marks as joysticks.
std::unique_ptr<gamepad_watch_i> install_evdev_gamepad_watch(gamepad_watch_i::handler on_change);

}
