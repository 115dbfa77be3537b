#include "platform/simulated/sim_devices.h"

#include "platform/simulated/sim_connection.h"

#include <unistd.h>

namespace platform::sim {
namespace {

constexpr const char *node_prefix = "sim:";

hid::hid_node as_hid_node(const node_record &record)
{
    hid::hid_node node;
    static_cast<hid_identity &>(node) = record;
    node.node = node_prefix + std::to_string(record.id);
    node.descriptor = record.descriptor;
    return node;
}

} // namespace

std::vector<node_record> sim_devices::nodes()
{
    const auto answer = ask(m_socket, make(frame::list));
    return answer && answer->kind == frame::nodes ? answer->nodes : std::vector<node_record>{};
}

std::vector<hid_collection> sim_devices::collections()
{
    std::vector<hid_collection> result;
    for (const auto &record : nodes())
        if (record.kind == node_kind::hid)
            for (auto &collection : hid::collections_of(as_hid_node(record)))
                result.push_back(std::move(collection));
    return result;
}

std::vector<device_entry> sim_devices::devices(device_class kind)
{
    std::vector<device_entry> result;
    if (kind == device_class::hid) {
        for (const auto &record : collections())
            result.push_back({record.path, record.vendor_id, record.product_id, record.interface_number, {}});
        return result;
    }
    const auto wanted = kind == device_class::usb_device ? node_kind::usb_device : node_kind::serial_port;
    for (const auto &record : nodes())
        if (record.kind == wanted)
            result.push_back({hid::interface_path(node_prefix + std::to_string(record.id), record.vendor_id,
                                                  record.product_id, record.interface_number),
                              record.vendor_id, record.product_id, record.interface_number, record.port_name});
    return result;
}

std::unique_ptr<hid_connection_i> sim_devices::open(const std::string &path, std::string &error)
{
    const auto parts = hid::split_path(path);
    if (!parts || parts->node.rfind(node_prefix, 0) != 0) {
        error = "Not a device path: " + path;
        return nullptr;
    }
    for (const auto &record : nodes()) {
        auto node = as_hid_node(record);
        if (record.kind != node_kind::hid || node.node != parts->node)
            continue;
        auto collection = hid::named_collection(node, *parts, error);
        if (!collection)
            return nullptr;
        const int input = open_connection(m_socket, frame::open_input, record.id);
        const int control = input < 0 ? -1 : open_connection(m_socket, frame::open_control, record.id);
        if (control < 0) {
            if (input >= 0)
                close(input);
            error = "The device at " + parts->node + " is gone";
            return nullptr;
        }
        return std::make_unique<sim_connection>(input, control, std::move(*collection));
    }
    error = "No device at " + parts->node;
    return nullptr;
}

hub_search sim_devices::below_hub(std::uint16_t vendor_id, std::uint16_t product_id, std::uint16_t hub_vendor_id,
                                  std::uint16_t hub_product_id)
{
    // A simulated device names the hub above it; a hub is present while a device sits below it.
    bool device = false, hub = false;
    for (const auto &record : nodes()) {
        if (record.kind != node_kind::usb_device)
            continue;
        const bool below =
            hub_vendor_id != 0 && record.hub_vendor_id == hub_vendor_id && record.hub_product_id == hub_product_id;
        const bool own = record.vendor_id == vendor_id && record.product_id == product_id;
        if (own && below)
            return hub_search::below;
        device = device || own;
        hub = hub || below;
    }
    return !device ? hub_search::no_device : !hub ? hub_search::no_hub : hub_search::elsewhere;
}

}
