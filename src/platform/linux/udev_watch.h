#pragma once
#include "platform/hid_devices.h"

namespace platform::linux_impl {

/// Null when udev's announcements can't be received.
std::unique_ptr<device_watch_i> install_udev_watch(device_watch_i::handler on_change);

}
