#pragma once
// What both device back ends share: an interface's collections, their paths, and the reports
// that belong to an opened collection.
#include "platform/hid/report_descriptor.h"
#include "platform/hid_devices.h"

#include <optional>

namespace platform::hid {

/// One HID interface as a back end finds it.
struct hid_node : hid_identity {
    std::string node; ///< what the back end opens
    std::vector<std::uint8_t> descriptor;
};

/// node + "#vid_xxxx&pid_xxxx", then "&mi_xx" when the interface number is known.
std::string interface_path(const std::string &node, std::uint16_t vendor_id, std::uint16_t product_id,
                           int interface_number);

/// One record for each top-level collection; "&colNN" (from 01) is added when there are several.
/// A node whose descriptor is malformed still gives one record, so that it is listed and its
/// open fails.
std::vector<hid_collection> collections_of(const hid_node &node);

struct path_parts {
    std::string node;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    int collection = 0; ///< 0-based index of the collection
};

std::optional<path_parts> split_path(const std::string &path);

/// The collection that a path names on the node as it is now; nothing, with the reason, when the
/// node has other ids, the descriptor is malformed or the collection doesn't exist.
std::optional<top_collection> named_collection(const hid_node &node, const path_parts &parts, std::string &error);

/// Whether an input report read from the interface belongs to the opened collection.
bool belongs_to(const top_collection &collection, const std::uint8_t *report, std::size_t size);

/// The entries of a parent chain, by what the ancestor is: a HID device, a USB interface, a USB device.
std::string hid_device_entry(std::uint16_t vendor_id, std::uint16_t product_id, const std::string &name);
std::string usb_interface_entry(std::uint16_t vendor_id, std::uint16_t product_id, int interface_number,
                                const std::string &name);
std::string usb_device_entry(std::uint16_t vendor_id, std::uint16_t product_id, const std::string &name);

/// A name for a physical device, stable for as long as it stays plugged in: 36 lower-case
/// characters in the form of a GUID, made from what identifies it.
std::string container_id_of(const std::string &identity);

}
