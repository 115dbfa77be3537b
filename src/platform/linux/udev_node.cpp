#include "udev_node.h"

#include "event_thread.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>

namespace platform::linux_impl {
namespace {

std::string attribute(udev_device *device, const char *name)
{
    const char *value = device ? udev_device_get_sysattr_value(device, name) : nullptr;
    return value ? value : std::string();
}

std::optional<unsigned> hex(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    char *end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str() || value > 0xFFFFFFFFul)
        return std::nullopt;
    return static_cast<unsigned>(value);
}

/// "0003:0000046D:0000C08B" of a HID device: bus, vendor, product.
std::optional<std::pair<std::uint16_t, std::uint16_t>> hid_ids(udev_device *hid)
{
    const char *id = udev_device_get_property_value(hid, "HID_ID");
    unsigned bus = 0, vendor = 0, product = 0;
    if (!id || std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) != 3)
        return std::nullopt;
    return std::pair{static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product)};
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> usb_ids(udev_device *usb)
{
    const auto vendor = hex(attribute(usb, "idVendor"));
    const auto product = hex(attribute(usb, "idProduct"));
    if (!vendor || !product)
        return std::nullopt;
    return std::pair{static_cast<std::uint16_t>(*vendor), static_cast<std::uint16_t>(*product)};
}

udev_device *usb_parent(udev_device *device, const char *devtype)
{
    return udev_device_get_parent_with_subsystem_devtype(device, "usb", devtype);
}

std::vector<std::uint8_t> read_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool is(udev_device *device, const char *subsystem, const char *devtype = nullptr)
{
    const char *has = udev_device_get_subsystem(device);
    const char *type = udev_device_get_devtype(device);
    return has && std::strcmp(has, subsystem) == 0 && (!devtype || (type && std::strcmp(type, devtype) == 0));
}

int interface_number_of(udev_device *device)
{
    udev_device *interface = is(device, "usb", "usb_interface") ? device : usb_parent(device, "usb_interface");
    const auto number = hex(attribute(interface, "bInterfaceNumber"));
    return number ? static_cast<int>(*number) : -1;
}

} // namespace

std::string usb_container_id(udev_device *usb)
{
    return hid::container_id_of(std::string(udev_device_get_syspath(usb)) + attribute(usb, "serial"));
}

std::string chain_entry(udev_device *device)
{
    const std::string name = udev_device_get_sysname(device);
    const auto ids = ids_of(device).value_or(std::pair<std::uint16_t, std::uint16_t>{});
    if (is(device, "hid")) {
        const auto own = hid_ids(device).value_or(ids);
        return hid::hid_device_entry(own.first, own.second, name);
    }
    if (is(device, "usb", "usb_interface"))
        return hid::usb_interface_entry(ids.first, ids.second, interface_number_of(device), name);
    if (is(device, "usb", "usb_device")) {
        const std::string serial = attribute(device, "serial");
        return hid::usb_device_entry(ids.first, ids.second, serial.empty() ? name : serial);
    }
    const char *subsystem = udev_device_get_subsystem(device);
    std::string bus = subsystem ? subsystem : "root";
    for (auto &c : bus)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return bus + "\\" + name;
}

std::vector<std::string> parent_chain_of(udev_device *device)
{
    std::vector<std::string> chain;
    for (udev_device *up = device; up; up = udev_device_get_parent(up))
        chain.push_back(chain_entry(up));
    return chain;
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> ids_of(udev_device *device)
{
    const char *subsystem = udev_device_get_subsystem(device);
    if (subsystem && std::strcmp(subsystem, "hidraw") == 0) {
        udev_device *hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
        return hid ? hid_ids(hid) : std::nullopt;
    }
    const char *devtype = udev_device_get_devtype(device);
    if (subsystem && std::strcmp(subsystem, "usb") == 0 && devtype && std::strcmp(devtype, "usb_device") == 0)
        return usb_ids(device);
    udev_device *usb = usb_parent(device, "usb_device");
    return usb ? usb_ids(usb) : std::nullopt;
}

std::optional<hid::hid_node> hid_node_of(udev_device *hidraw)
{
    udev_device *hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    const char *devnode = udev_device_get_devnode(hidraw);
    const auto ids = hid ? hid_ids(hid) : std::nullopt;
    if (!ids || !devnode)
        return std::nullopt;
    hid::hid_node node;
    node.node = devnode;
    node.vendor_id = ids->first;
    node.product_id = ids->second;
    udev_device *usb = usb_parent(hidraw, "usb_device");
    if (usb) {
        node.release_number = static_cast<std::uint16_t>(hex(attribute(usb, "bcdDevice")).value_or(0));
        node.manufacturer = attribute(usb, "manufacturer");
        node.product = attribute(usb, "product");
        node.serial_number = attribute(usb, "serial");
        node.container_id = usb_container_id(usb);
    } else {
        const char *name = udev_device_get_property_value(hid, "HID_NAME");
        const char *unique = udev_device_get_property_value(hid, "HID_UNIQ");
        node.product = name ? name : "";
        node.serial_number = unique ? unique : "";
        udev_device *holder = udev_device_get_parent(hid);
        if (holder)
            node.container_id = hid::container_id_of(udev_device_get_syspath(holder));
    }
    if (udev_device *interface = usb_parent(hidraw, "usb_interface")) {
        const auto number = hex(attribute(interface, "bInterfaceNumber"));
        node.interface_number = number ? static_cast<int>(*number) : -1;
    }
    node.parent_chain = parent_chain_of(hid);
    node.descriptor = read_file(std::string(udev_device_get_syspath(hid)) + "/report_descriptor");
    return node;
}

std::optional<std::pair<udev_ptr<udev>, udev_ptr<udev_monitor>>> open_monitor(const std::vector<watched_kind> &kinds)
{
    udev_ptr<udev> context(udev_new());
    if (!context)
        return std::nullopt;
    udev_ptr<udev_monitor> monitor(udev_monitor_new_from_netlink(context.get(), "udev"));
    if (!monitor)
        return std::nullopt;
    for (const auto &kind : kinds)
        udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), kind.subsystem, kind.devtype);
    if (udev_monitor_enable_receiving(monitor.get()) < 0)
        return std::nullopt;
    return std::pair{std::move(context), std::move(monitor)};
}

void for_each_device(udev *context, const char *subsystem, const char *devtype,
                     const std::function<void(udev_device *)> &each)
{
    udev_ptr<udev_enumerate> list(udev_enumerate_new(context));
    if (!list)
        return;
    udev_enumerate_add_match_subsystem(list.get(), subsystem);
    if (devtype)
        udev_enumerate_add_match_property(list.get(), "DEVTYPE", devtype);
    udev_enumerate_scan_devices(list.get());
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get()))
    {
        udev_ptr<udev_device> device(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (device)
            each(device.get());
    }
}

std::unique_ptr<event_thread> hear_monitor(udev_monitor *monitor,
                                           std::function<void(bool added, udev_device *device)> on_change)
{
    return std::make_unique<event_thread>(
        [monitor] { return udev_monitor_get_fd(monitor); }, [] { return POLLIN; }, [] { return -1; },
        [monitor, on_change = std::move(on_change)] {
            while (udev_ptr<udev_device> device{udev_monitor_receive_device(monitor)}) {
                const char *action = udev_device_get_action(device.get());
                if (action && std::strcmp(action, "add") == 0)
                    on_change(true, device.get());
                else if (action && std::strcmp(action, "remove") == 0)
                    on_change(false, device.get());
            }
            return true;
        });
}

}
