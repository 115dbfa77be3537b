// What only the system's back end has to show, against devices in a umockdev test bed: the
// paths that callers look for, the records of USB devices, serial ports and hubs. The contract
// that both back ends keep is tested with the HID API.
#include "platform/hid_devices.h"
#include "rig/umockdev_bench.h"

#include <gtest/gtest.h>

namespace {

class udev_backend : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench.ready()) << "the bench runs under umockdev-wrapper"; }

    rig::umockdev_bench bench;
};

} // namespace

TEST_F(udev_backend, lists_each_collection_with_its_ids_strings_and_paths)
{
    ASSERT_TRUE(bench.plug("mouse"));
    auto &devices = platform::hid_devices_i::instance();
    const auto records = devices.collections();
    ASSERT_EQ(records.size(), 4u);
    const std::string media = bench.node_of("mouse", 1);
    EXPECT_EQ(records[0].path, bench.node_of("mouse", 0) + "#vid_3a17&pid_1001&mi_00");
    EXPECT_EQ(records[1].path, media + "#vid_3a17&pid_1001&mi_01&col01");
    EXPECT_EQ(records[2].path, media + "#vid_3a17&pid_1001&mi_01&col02");
    EXPECT_EQ(records[3].path, bench.node_of("mouse", 2) + "#vid_3a17&pid_1001&mi_02");
    EXPECT_EQ(records[1].usage_page, 0x0C);
    EXPECT_EQ(records[2].usage, 0x80);
    EXPECT_EQ(records[0].manufacturer, "Kelvane");
    EXPECT_EQ(records[0].serial_number, "M0001");
    EXPECT_EQ(records[0].release_number, 0x0102);
    EXPECT_EQ(records[0].container_id.size(), 36u);
    for (const auto &record : records)
        EXPECT_EQ(record.container_id, records[0].container_id) << "one physical device";
    const auto usb = devices.devices(platform::device_class::usb_device);
    ASSERT_EQ(usb.size(), 1u);
    EXPECT_EQ(usb[0].product_id, 0x1001);
    EXPECT_EQ(devices.devices(platform::device_class::hid).size(), 4u) << "one for each collection";
}

TEST_F(udev_backend, serial_ports_and_hubs_come_from_the_usb_parent)
{
    ASSERT_TRUE(bench.plug("receiver", 0x1A40, 0x0101));
    ASSERT_TRUE(bench.plug("headset"));
    bench.add_usb_device(0x1A40, 0x0102, true);
    auto &devices = platform::hid_devices_i::instance();
    const auto ports = devices.devices(platform::device_class::serial_port);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].product_id, 0x1003);
    EXPECT_EQ(ports[0].port_name, "/dev/simtty0");
    EXPECT_EQ(ports[0].interface_number, 4);
    EXPECT_EQ(devices.below_hub(0x3A17, 0x1004, 0x1A40, 0x0101), platform::hub_search::below);
    EXPECT_EQ(devices.below_hub(0x3A17, 0x1003, 0x1A40, 0x0101), platform::hub_search::elsewhere);
    EXPECT_EQ(devices.below_hub(0x3A17, 0x1005, 0x1A40, 0x0101), platform::hub_search::no_device);
    EXPECT_EQ(devices.below_hub(0x3A17, 0x1004, 0x1A40, 0x0102), platform::hub_search::elsewhere) << "another hub";
    EXPECT_EQ(devices.below_hub(0x3A17, 0x1004, 0x1A40, 0x0103), platform::hub_search::no_hub);
}
