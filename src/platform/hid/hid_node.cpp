#include "platform/hid/hid_node.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace platform::hid {
namespace {

constexpr char node_end = '#';

std::string hex4(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

std::string ids_entry(const char *bus, std::uint16_t vendor_id, std::uint16_t product_id, int interface_number,
                      const std::string &name)
{
    char ids[40];
    if (interface_number >= 0)
        std::snprintf(ids, sizeof ids, "%s\\VID_%04X&PID_%04X&MI_%02X\\", bus, vendor_id, product_id,
                      interface_number & 0xFF);
    else
        std::snprintf(ids, sizeof ids, "%s\\VID_%04X&PID_%04X\\", bus, vendor_id, product_id);
    return ids + name;
}

} // namespace

std::string hid_device_entry(std::uint16_t vendor_id, std::uint16_t product_id, const std::string &name)
{
    return ids_entry("HID", vendor_id, product_id, -1, name);
}

std::string usb_interface_entry(std::uint16_t vendor_id, std::uint16_t product_id, int interface_number,
                                const std::string &name)
{
    return ids_entry("USB", vendor_id, product_id, interface_number, name);
}

std::string usb_device_entry(std::uint16_t vendor_id, std::uint16_t product_id, const std::string &name)
{
    return ids_entry("USB", vendor_id, product_id, -1, name);
}

}

namespace platform {

std::optional<path_number> number_in_path(std::string_view path, std::string_view key, std::size_t from)
{
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto at = std::search(path.begin() + static_cast<std::ptrdiff_t>(std::min(from, path.size())), path.end(),
                                key.begin(), key.end(), [&](char a, char b) { return lower(a) == lower(b); });
    if (at == path.end())
        return std::nullopt;
    path_number number;
    number.end = static_cast<std::size_t>(at - path.begin()) + key.size();
    std::size_t digits = 0;
    while (number.end < path.size() && std::isxdigit(static_cast<unsigned char>(path[number.end])) && digits < 7) {
        const char c = lower(path[number.end]);
        number.value = number.value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++number.end;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return number;
}

}

namespace platform::hid {

std::string interface_path(const std::string &node, std::uint16_t vendor_id, std::uint16_t product_id,
                           int interface_number)
{
    std::string path = node + node_end + "vid_" + hex4(vendor_id) + "&pid_" + hex4(product_id);
    if (interface_number >= 0) {
        char mi[8];
        std::snprintf(mi, sizeof mi, "&mi_%02x", interface_number & 0xFF);
        path += mi;
    }
    return path;
}

std::vector<hid_collection> collections_of(const hid_node &node)
{
    hid_collection base;
    static_cast<hid_identity &>(base) = node;
    base.path = interface_path(node.node, node.vendor_id, node.product_id, node.interface_number);

    const auto parsed = parse_report_descriptor(node.descriptor.data(), node.descriptor.size());
    if (!parsed)
        return {base};
    std::vector<hid_collection> result;
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const auto &top = (*parsed)[i];
        hid_collection record = base;
        if (parsed->size() > 1) {
            char col[24];
            std::snprintf(col, sizeof col, "&col%02zx", i + 1);
            record.path += col;
        }
        record.usage_page = top.usage_page;
        record.usage = top.usage;
        record.input_report_length = top.input_length;
        record.output_report_length = top.output_length;
        record.feature_report_length = top.feature_length;
        result.push_back(std::move(record));
    }
    return result;
}

std::optional<path_parts> split_path(const std::string &path)
{
    const auto end = path.find(node_end);
    if (end == std::string::npos || end == 0)
        return std::nullopt;
    path_parts parts;
    parts.node = path.substr(0, end);
    const auto vid = number_in_path(path, "vid_", end);
    const auto pid = number_in_path(path, "&pid_", end);
    if (!vid || !pid || vid->value > 0xFFFF || pid->value > 0xFFFF)
        return std::nullopt;
    parts.vendor_id = static_cast<std::uint16_t>(vid->value);
    parts.product_id = static_cast<std::uint16_t>(pid->value);
    if (path.find("&col", end) != std::string::npos) {
        const auto col = number_in_path(path, "&col", end);
        if (!col || col->value == 0)
            return std::nullopt;
        parts.collection = static_cast<int>(col->value) - 1;
    }
    return parts;
}

std::optional<top_collection> named_collection(const hid_node &node, const path_parts &parts, std::string &error)
{
    if (node.vendor_id != parts.vendor_id || node.product_id != parts.product_id) {
        error = "Another device took the place of " + parts.node;
        return std::nullopt;
    }
    auto parsed = parse_report_descriptor(node.descriptor.data(), node.descriptor.size());
    if (!parsed) {
        error = "The report descriptor of " + parts.node + " is malformed";
        return std::nullopt;
    }
    if (parts.collection < 0 || static_cast<std::size_t>(parts.collection) >= parsed->size()) {
        error = "No such collection on " + parts.node;
        return std::nullopt;
    }
    return std::move((*parsed)[static_cast<std::size_t>(parts.collection)]);
}

bool belongs_to(const top_collection &collection, const std::uint8_t *report, std::size_t size)
{
    if (collection.input_ids.empty())
        return true;
    return size > 0 &&
           std::find(collection.input_ids.begin(), collection.input_ids.end(), report[0]) != collection.input_ids.end();
}

std::string container_id_of(const std::string &identity)
{
    // Two FNV-1a hashes with different offsets give the 128 bits.
    std::uint64_t halves[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    for (auto &hash : halves)
        for (unsigned char c : identity) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(halves[0] >> 32),
                  static_cast<unsigned>(halves[0] >> 16 & 0xFFFF), static_cast<unsigned>(halves[0] & 0xFFFF),
                  static_cast<unsigned>(halves[1] >> 48),
                  static_cast<unsigned long long>(halves[1] & 0xFFFFFFFFFFFFull));
    return text;
}

}
