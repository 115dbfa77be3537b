#pragma once
// Reading devices out of udev: the ids and strings of a HID interface from its parents.
#include "platform/hid/hid_node.h"

#include <libudev.h>
#include <optional>

namespace platform::linux_impl {

struct udev_deleter {
    void operator()(udev *u) const { udev_unref(u); }
    void operator()(udev_device *d) const { udev_device_unref(d); }
    void operator()(udev_enumerate *e) const { udev_enumerate_unref(e); }
    void operator()(udev_monitor *m) const { udev_monitor_unref(m); }
};
template <class T>
using udev_ptr = std::unique_ptr<T, udev_deleter>;

/// The vendor and product id of a hidraw, tty or usb device, from the device or its parents.
std::optional<std::pair<std::uint16_t, std::uint16_t>> ids_of(udev_device *device);

/// A hidraw device as a node; nothing when it has no HID parent.
std::optional<hid::hid_node> hid_node_of(udev_device *hidraw);

/// The container id of a USB device's interfaces and of what they hold.
std::string usb_container_id(udev_device *usb);

/// The parent chain entry of one device, written after its kind.
std::string chain_entry(udev_device *device);

/// The device and its ancestors up to the root, as parent chain entries.
std::vector<std::string> parent_chain_of(udev_device *device);

/// A udev context and a monitor that receives the events of these subsystems (and device types,
/// where given); nothing when udev can't be reached.
struct watched_kind {
    const char *subsystem;
    const char *devtype;
};
std::optional<std::pair<udev_ptr<udev>, udev_ptr<udev_monitor>>> open_monitor(const std::vector<watched_kind> &kinds);

class event_thread;
/// Hears `monitor` on a thread of its own, which hands `on_change` each device that was added
/// (true) or removed (false), until the thread is destroyed.
std::unique_ptr<event_thread> hear_monitor(udev_monitor *monitor,
                                           std::function<void(bool added, udev_device *device)> on_change);

/// Calls `each` for every device of the subsystem (and the device type, when given).
void for_each_device(udev *context, const char *subsystem, const char *devtype,
                     const std::function<void(udev_device *)> &each);

}
