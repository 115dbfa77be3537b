#include "udev_devices.h"

#include "hidraw_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

namespace platform::linux_impl {
namespace {

constexpr const char *hub_class = "09";

} // namespace

udev_devices::udev_devices() = default;

udev_devices::~udev_devices() = default;

std::vector<hid::hid_node> udev_devices::nodes(udev *context)
{
    std::vector<hid::hid_node> found;
    if (!context)
        return found;
    for_each_device(context, "hidraw", nullptr, [&](udev_device *device) {
        if (auto node = hid_node_of(device))
            found.push_back(std::move(*node));
    });
    return found;
}

std::vector<hid_collection> udev_devices::collections()
{
    const udev_ptr<udev> context(udev_new());
    std::vector<hid_collection> result;
    for (const auto &node : nodes(context.get())) {
        const bool accessible = access(node.node.c_str(), R_OK | W_OK) == 0;
        for (auto &record : hid::collections_of(node)) {
            record.accessible = accessible;
            result.push_back(std::move(record));
        }
    }
    return result;
}

std::vector<device_entry> udev_devices::devices(device_class kind)
{
    const udev_ptr<udev> context(udev_new());
    std::vector<device_entry> result;
    if (kind == device_class::hid) {
        for (const auto &node : nodes(context.get()))
            for (const auto &record : hid::collections_of(node))
                result.push_back({record.path, record.vendor_id, record.product_id, record.interface_number, {}});
        return result;
    }
    if (!context)
        return result;
    const bool serial = kind == device_class::serial_port;
    for_each_device(context.get(), serial ? "tty" : "usb", serial ? nullptr : "usb_device", [&](udev_device *device) {
        const auto ids = ids_of(device);
        if (!ids)
            return;
        device_entry entry;
        entry.vendor_id = ids->first;
        entry.product_id = ids->second;
        std::string where = udev_device_get_syspath(device);
        if (serial) {
            const char *devnode = udev_device_get_devnode(device);
            if (!devnode)
                return;
            where = devnode;
            entry.port_name = devnode;
            if (udev_device *interface =
                    udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_interface")) {
                const char *number = udev_device_get_sysattr_value(interface, "bInterfaceNumber");
                entry.interface_number = number ? static_cast<int>(std::strtol(number, nullptr, 16)) : -1;
            }
        }
        entry.path = hid::interface_path(where, entry.vendor_id, entry.product_id, entry.interface_number);
        result.push_back(std::move(entry));
    });
    return result;
}

std::unique_ptr<hid_connection_i> udev_devices::open(const std::string &path, std::string &error)
{
    const udev_ptr<udev> context(udev_new());
    const auto parts = hid::split_path(path);
    if (!parts) {
        error = "Not a device path: " + path;
        return nullptr;
    }
    for (const auto &node : nodes(context.get())) {
        if (node.node != parts->node)
            continue;
        auto collection = hid::named_collection(node, *parts, error);
        if (!collection)
            return nullptr;
        const int fd = ::open(node.node.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            error = "Opening " + node.node + " failed: " + std::strerror(errno);
            return nullptr;
        }
        return std::make_unique<hidraw_connection>(fd, std::move(*collection));
    }
    error = "No device at " + parts->node;
    return nullptr;
}

hub_search udev_devices::below_hub(std::uint16_t vendor_id, std::uint16_t product_id, std::uint16_t hub_vendor_id,
                                   std::uint16_t hub_product_id)
{
    const udev_ptr<udev> context(udev_new());
    if (!context)
        return hub_search::no_device;
    std::vector<std::vector<std::string>> ancestries; // each device's own path first
    std::set<std::string> hubs;
    for_each_device(context.get(), "usb", "usb_device", [&](udev_device *device) {
        const auto ids = ids_of(device);
        const char *device_class = udev_device_get_sysattr_value(device, "bDeviceClass");
        if (ids == std::pair{hub_vendor_id, hub_product_id} && device_class &&
            std::strcmp(device_class, hub_class) == 0)
            hubs.insert(udev_device_get_syspath(device));
        if (ids != std::pair{vendor_id, product_id})
            return;
        std::vector<std::string> &ancestry = ancestries.emplace_back();
        for (udev_device *up = device; up; up = udev_device_get_parent_with_subsystem_devtype(up, "usb", "usb_device"))
            ancestry.emplace_back(udev_device_get_syspath(up));
    });
    if (ancestries.empty())
        return hub_search::no_device;
    if (hubs.empty())
        return hub_search::no_hub;
    for (const std::vector<std::string> &ancestry : ancestries)
        if (std::any_of(ancestry.begin() + 1, ancestry.end(),
                        [&](const std::string &path) { return hubs.count(path); }))
            return hub_search::below;
    return hub_search::elsewhere;
}

}
