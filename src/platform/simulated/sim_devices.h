#pragma once
#include "platform/hid/hid_node.h"
#include "platform/simulated/sim_protocol.h"

namespace platform::sim {

/// The devices of the device simulator listening at a socket.
class sim_devices final : public hid_devices_i {
public:
    explicit sim_devices(std::string socket_path) : m_socket(std::move(socket_path)) {}

    std::vector<hid_collection> collections() override;
    std::vector<device_entry> devices(device_class kind) override;
    std::unique_ptr<hid_connection_i> open(const std::string &path, std::string &error) override;
    hub_search below_hub(std::uint16_t vendor_id, std::uint16_t product_id, std::uint16_t hub_vendor_id,
                         std::uint16_t hub_product_id) override;

private:
    std::vector<node_record> nodes();

    std::string m_socket;
};

/// Null when the simulator can't be reached.
std::unique_ptr<device_watch_i> install_sim_watch(const std::string &socket_path, device_watch_i::handler on_change);

}
