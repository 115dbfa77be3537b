#pragma once
#include "platform/hid_devices.h"
#include "udev_node.h"

namespace platform::linux_impl {

/// The system's HID interfaces through udev and hidraw.
class udev_devices final : public hid_devices_i {
public:
    udev_devices();
    ~udev_devices() override;

    std::vector<hid_collection> collections() override;
    std::vector<device_entry> devices(device_class kind) override;
    std::unique_ptr<hid_connection_i> open(const std::string &path, std::string &error) override;
    hub_search below_hub(std::uint16_t vendor_id, std::uint16_t product_id, std::uint16_t hub_vendor_id,
                         std::uint16_t hub_product_id) override;

private:
    /// Each call has a udev context of its own: the threads of the modules share nothing and
    /// wait for nobody.
    static std::vector<hid::hid_node> nodes(udev *context);
};

}
