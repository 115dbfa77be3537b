#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What names a HID interface, whichever source lists it.
struct hid_identity {
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint16_t release_number = 0;
    int interface_number = -1;
    std::string serial_number; ///< UTF-8, empty when the device has none
    std::string manufacturer;
    std::string product;
    /// The physical device that the interface belongs to, as 36 lower-case characters; empty
    /// when unknown.
    std::string container_id;
    /// The device that holds the interface and each of its ancestors up to the root, nearest first,
    /// each as bus, ids and name between backslashes ("USB\\VID_3A17&PID_2001&MI_00\\1-1:1.0").
    std::vector<std::string> parent_chain;
};

/// One top-level collection of a present HID device. A device interface may hold several.
struct hid_collection : hid_identity {
    /// Opens this collection; carries "vid_", "pid_", "&mi_" and, when the interface holds more
    /// than one collection, "&col" pieces.
    std::string path;
    std::uint16_t usage_page = 0;
    std::uint16_t usage = 0;
    /// Longest report of each kind in bytes, a leading report id included when ids are used.
    std::size_t input_report_length = 0;
    std::size_t output_report_length = 0;
    std::size_t feature_report_length = 0;
    /// Whether this process may open it for reading and writing.
    bool accessible = true;
};

/// A number in a path: its value and where its digits end.
struct path_number {
    unsigned value = 0;
    std::size_t end = 0;
};

/// The hexadecimal number (up to seven digits) that follows `key` in a path, which is found
/// without regard to case from `from` on; nothing when the key is absent or no digit follows.
std::optional<path_number> number_in_path(std::string_view path, std::string_view key, std::size_t from = 0);

enum class device_class { hid, usb_device, serial_port };

/// What a search for a USB device below a hub found: the device below the hub, or both present
/// apart, or one of them missing.
enum class hub_search { below, elsewhere, no_device, no_hub };

/// A present device of any class, named by its path alone.
struct device_entry {
    std::string path;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    int interface_number = -1;
    std::string port_name; ///< serial ports: the node to open
};

/// One opened collection. Reads come from one thread; `stop_read` may come from any other.
class hid_connection_i {
public:
    /// One input report of this collection, as the device numbers it (a report id leads only
    /// when ids are used): its size, 0 when none came within `timeout_ms` (-1: no limit), -1
    /// on a failure, when the device is gone, or after `stop_read`.
    virtual int read(std::uint8_t *data, std::size_t length, int timeout_ms) = 0;
    /// Ends the read that runs in another thread, also one that has not begun to wait yet; a stop
    /// while no read runs changes nothing and is not kept for the next read.
    virtual void stop_read() = 0;
    /// The report id comes first (0 when ids are not used); no padding is added.
    virtual int write(const std::uint8_t *data, std::size_t length) = 0;
    virtual int send_feature(const std::uint8_t *data, std::size_t length) = 0;
    /// `data[0]` names the report; the report replaces the buffer's contents.
    virtual bool get_feature(std::uint8_t *data, std::size_t length) = 0;
    virtual bool indexed_string(int index, std::string &out) = 0;
    /// What the last failure was.
    virtual std::string error() const = 0;

    virtual ~hid_connection_i() = default;
};

/// The HID devices, USB devices and serial ports of the machine.
class hid_devices_i {
public:
    /// The devices of this process: the device simulator's when ORVEX_SIMULATED_DEVICES names
    /// its socket at the call, else the system's. A source that can't be reached has no devices.
    static hid_devices_i &instance();

    virtual std::vector<hid_collection> collections() = 0;
    virtual std::vector<device_entry> devices(device_class kind) = 0;
    /// Null, with the reason in `error`, when the path names no present collection or the
    /// device's report descriptor is malformed.
    virtual std::unique_ptr<hid_connection_i> open(const std::string &path, std::string &error) = 0;
    /// Whether a device with these ids sits below a present USB hub with those, and when it
    /// does not, whether either is present.
    virtual hub_search below_hub(std::uint16_t vendor_id, std::uint16_t product_id, std::uint16_t hub_vendor_id,
                                 std::uint16_t hub_product_id) = 0;

    virtual ~hid_devices_i() = default;
};

/// Reports every arrival and removal of a HID interface, USB device or serial port for as long
/// as it lives, with the ids that the device had. The handler runs on a thread of the watch's
/// own.
class device_watch_i {
public:
    using handler = std::function<void(bool arrived, std::uint16_t vendor_id, std::uint16_t product_id)>;

    /// Null when the device source can't be watched.
    static std::unique_ptr<device_watch_i> install(handler on_change);

    virtual ~device_watch_i() = default;
};

}
