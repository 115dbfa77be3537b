// The contract of the exported HID API, for each back end of the HID facility.
#include "devices/bench_fixture.h"
#include "devices/hid/hid_path.h"
#include "platform/hid_devices.h"
#include "rig/wait.h"
#include "shared/hid_api.h"

#include <QDir>
#include <atomic>
#include <future>
#include <thread>

namespace {

using rig::bench;
using rig::sim_vendor;
constexpr unsigned short mouse = 0x1001, keyboard = 0x1002, headset = 0x1003, broken = 0x10FF;
constexpr unsigned short vendor_page = 0xFF00;

struct listed {
    std::string path;
    unsigned short product_id, usage_page, usage;
    int interface_number, collection_id;
    std::string container_id;
};

std::vector<listed> enumerate(unsigned short vendor_id, unsigned short product_id)
{
    std::vector<listed> result;
    hid_device_info *list = hid_enumerate(vendor_id, product_id);
    for (auto *r = list; r; r = r->next)
        result.push_back({r->path, r->product_id, r->usage_page, r->usage, r->interface_number, r->collection_id,
                          r->container_id ? r->container_id : ""});
    hid_free_enumeration(list);
    return result;
}

struct device_closer {
    void operator()(hid_device *device) const { hid_close(device); }
};
using device_ptr = std::unique_ptr<hid_device, device_closer>;

device_ptr open_vendor(unsigned short product_id)
{
    return device_ptr(hid_open(sim_vendor, product_id, nullptr, vendor_page, 1, -1));
}

int open_descriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// One name for each back end, so that CTest tells their tests apart.
#ifdef ORVEX_UMOCKDEV_BENCH
using hid_api_on_udev = rig::bench_devices;
#define hid_api hid_api_on_udev
#else
using hid_api = rig::bench_devices;
#endif

} // namespace

TEST_F(hid_api, lists_one_record_for_each_collection_until_the_device_is_unplugged)
{
    EXPECT_EQ(hid_enumerate(sim_vendor, 0), nullptr);
    ASSERT_TRUE(bench().plug("mouse"));
    const auto records = enumerate(sim_vendor, mouse);
    ASSERT_EQ(records.size(), 4u) << "three interfaces, the second with two collections";
    EXPECT_EQ(records[0].usage, 2);
    EXPECT_EQ(records[0].interface_number, 0);
    EXPECT_EQ(records[0].collection_id, -1);
    EXPECT_EQ(records[1].usage_page, 0x0C);
    EXPECT_EQ(records[1].collection_id, 1);
    EXPECT_EQ(records[2].usage, 0x80);
    EXPECT_EQ(records[2].collection_id, 2);
    EXPECT_EQ(records[3].usage_page, vendor_page);
    EXPECT_EQ(records[3].interface_number, 2);
    EXPECT_EQ(records[0].container_id.size(), 36u);
    for (const auto &r : records)
        EXPECT_EQ(r.container_id, records[0].container_id) << "one physical device";

    hid_device_info *list = hid_enumerate(sim_vendor, mouse);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->manufacturer_string, L"Kelvane");
    EXPECT_STREQ(list->serial_number, L"M0001");
    EXPECT_EQ(list->release_number, 0x0102);
    hid_free_enumeration(list);
    hid_free_enumeration(nullptr);

    ASSERT_TRUE(bench().plug("keyboard"));
    EXPECT_EQ(enumerate(sim_vendor, 0).size(), 6u);
    EXPECT_EQ(enumerate(0, keyboard).size(), 2u);
    bench().unplug("mouse");
    EXPECT_TRUE(enumerate(sim_vendor, mouse).empty());
}

TEST_F(hid_api, path_only_lists_follow_the_id_rule_and_the_interface_class)
{
    bench().plug("mouse");
    bench().plug("headset");
    const auto count = [](hid_device_info *list) {
        int n = 0;
        for (auto *r = list; r; r = r->next) {
            EXPECT_EQ(r->collection_id, 0);
            EXPECT_EQ(r->container_id, nullptr);
            ++n;
        }
        hid_free_enumeration(list);
        return n;
    };
    const struct {
        unsigned short vendor_id, product_id;
        int hid, usb, serial;
    } cases[] = {
        {0, 0, 6, 2, 1},       {sim_vendor, 0, 6, 2, 1}, {sim_vendor, headset, 2, 1, 1},
        {0, headset, 0, 0, 0}, // only a vendor id of 0 would match
        {0x1234, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(count(hid_enumerate2(c.vendor_id, c.product_id)), c.hid) << c.vendor_id << ":" << c.product_id;
        EXPECT_EQ(count(hid_enumerate3(c.vendor_id, c.product_id)), c.usb);
        EXPECT_EQ(count(hid_enumerate_com_device(c.vendor_id, c.product_id)), c.serial);
    }
    EXPECT_EQ(count(hid_enumerate_device_by_guid(sim_vendor, 0, interface_class::com_port)), 1);
    EXPECT_EQ(count(hid_enumerate_device_by_guid(sim_vendor, 0, interface_class::usb_device)), 2);
    EXPECT_EQ(hid_enumerate_device_by_guid(sim_vendor, 0, make_iid(1, 2, 3, 4)), nullptr);

    hid_device_info *port = hid_enumerate_com_device(sim_vendor, headset);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->interface_number, 4);
    hid_free_enumeration(port);

    EXPECT_EQ(hid_CheckComPort(sim_vendor, headset), 1);
    EXPECT_EQ(hid_CheckComPort(sim_vendor, mouse), 0);
    char name[20];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(hid_Enum_ComPortName(sim_vendor, mouse, name), 0);
    EXPECT_EQ(name[0], 'x') << "untouched when no port matched";
    EXPECT_EQ(hid_Enum_ComPortName(sim_vendor, headset, name), 0);
    EXPECT_STREQ(name, "/dev/simtty0");
}

TEST_F(hid_api, exchanges_output_feature_and_input_reports_intact)
{
    bench().plug("mouse");
    const auto device = open_vendor(mouse);
    ASSERT_TRUE(device);

    const unsigned char command[] = {0x11, 0x05, 0xA0, 0x00, 0xFF};
    EXPECT_EQ(hid_write(device.get(), command, sizeof command), 5) << "no padding";
    unsigned char feature[32] = {0x12, 42, 1};
    EXPECT_EQ(hid_send_feature_report(device.get(), feature, sizeof feature), 32);
    const auto received = bench().received("mouse");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].bytes, rig::report(command, command + sizeof command));
    EXPECT_EQ(received[0].interface, 2);
    EXPECT_EQ(received[1].kind, rig::received_report::feature);

    bench().set_battery("mouse", 37);
    unsigned char report[64] = {};
    ASSERT_EQ(hid_read_timeout(device.get(), report, sizeof report, -1), 32);
    EXPECT_EQ(report[0], 0x10) << "a numbered report keeps its id";
    EXPECT_EQ(report[2], 37);
    unsigned char battery[32] = {0x12};
    EXPECT_EQ(hid_get_feature_report(device.get(), battery, sizeof battery), 1) << "1, not a byte count";
    EXPECT_EQ(battery[1], 37);
    unsigned char unknown[8] = {0x33};
    EXPECT_EQ(hid_get_feature_report(device.get(), unknown, sizeof unknown), 0);
    EXPECT_NE(hid_error(device.get()), nullptr);

    // An unnumbered report arrives without a leading byte to strip; a short buffer takes its
    // first bytes.
    const auto buttons = device_ptr(hid_open(sim_vendor, mouse, nullptr, 1, 2, 0));
    ASSERT_TRUE(buttons);
    bench().press("mouse", 2);
    unsigned char two[2] = {};
    EXPECT_EQ(hid_read(buttons.get(), two, sizeof two), 2);
    EXPECT_EQ(two[0], 0x04);
    unsigned char whole[16] = {0xEE};
    EXPECT_EQ(hid_read(buttons.get(), whole, sizeof whole), 4);
    EXPECT_EQ(whole[0], 0) << "the release report";
}

TEST_F(hid_api, an_opened_collection_reads_only_its_own_reports)
{
    bench().plug("mouse");
    const auto system = device_ptr(hid_open(sim_vendor, mouse, nullptr, 1, 0x80, -1));
    ASSERT_TRUE(system);
    bench().send_input("mouse", 1, {2, 0xE9, 0x00});
    bench().send_input("mouse", 1, {3, 0x01});
    unsigned char report[8] = {};
    ASSERT_EQ(hid_read_timeout(system.get(), report, sizeof report, -1), 2);
    EXPECT_EQ(report[0], 3);
}

TEST_F(hid_api, opening_by_criteria_takes_the_first_record_that_matches_all)
{
    bench().plug("mouse");
    hid_device_info *list = hid_enumerate(sim_vendor, mouse);
    ASSERT_NE(list, nullptr);
    const std::string container = list->container_id;
    const std::string second_path = list->next->path;
    hid_free_enumeration(list);

    EXPECT_TRUE(device_ptr(hid_open(sim_vendor, mouse, L"M0001", vendor_page, 1, 2)));
    EXPECT_FALSE(device_ptr(hid_open(sim_vendor, mouse, L"other", vendor_page, 1, -1)));
    EXPECT_FALSE(device_ptr(hid_open(sim_vendor, mouse, nullptr, vendor_page, 1, 1))) << "wrong interface";
    EXPECT_FALSE(device_ptr(hid_open(sim_vendor, 0, nullptr, vendor_page, 1, -1))) << "0 is no wild card here";
    EXPECT_TRUE(device_ptr(hid_open_id_and_path(sim_vendor, mouse, nullptr, 0x0C, 1, -1, second_path.c_str())));
    EXPECT_FALSE(device_ptr(hid_open_id_and_path(sim_vendor, mouse, nullptr, vendor_page, 1, -1, second_path.c_str())));
    QByteArray upper = QByteArray::fromStdString(container).toUpper();
    EXPECT_TRUE(
        device_ptr(hid_open_with_container_id(sim_vendor, mouse, nullptr, vendor_page, 1, -1, upper.constData())));
    EXPECT_FALSE(device_ptr(hid_open_with_container_id(sim_vendor, mouse, nullptr, vendor_page, 1, -1,
                                                       "00000000-0000-0000-0000-000000000000")));
    EXPECT_TRUE(
        device_ptr(hid_open_with_container_id_collection_id(sim_vendor, mouse, nullptr, 1, 0x80, -1, nullptr, 2)));
    EXPECT_FALSE(
        device_ptr(hid_open_with_container_id_collection_id(sim_vendor, mouse, nullptr, 1, 0x80, -1, nullptr, 1)));
}

TEST_F(hid_api, a_timed_read_returns_0_and_a_stop_or_an_unplug_ends_a_blocked_read)
{
    bench().plug("keyboard");
    const auto device = open_vendor(keyboard);
    ASSERT_TRUE(device);
    unsigned char report[32];
    hid_stop_read(device.get());
    EXPECT_EQ(hid_read_timeout(device.get(), report, sizeof report, 0), 0) << "a stop with no read waiting is no stop";
    EXPECT_EQ(hid_read_timeout(device.get(), report, sizeof report, 20), 0);
    hid_set_nonblocking(device.get(), 1);
    EXPECT_EQ(hid_read(device.get(), report, sizeof report), 0);
    hid_set_nonblocking(device.get(), 0);

    auto blocked = std::async(std::launch::async, [&] { return hid_read(device.get(), report, sizeof report); });
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    hid_stop_read(device.get());
    EXPECT_EQ(blocked.get(), -1);

    bench().set_battery("keyboard", 80);
    EXPECT_EQ(hid_read(device.get(), report, sizeof report), 32) << "the device is still usable after a stop";

    auto unplugged = std::async(std::launch::async, [&] { return hid_read(device.get(), report, sizeof report); });
    bench().unplug("keyboard");
    EXPECT_EQ(unplugged.get(), -1);
    EXPECT_NE(hid_error(device.get()), nullptr);
    EXPECT_EQ(hid_write(device.get(), report, 4), -1);
}

TEST_F(hid_api, a_stop_while_a_read_is_entered_ends_that_read_and_leaves_the_next_one_alone)
{
    bench().plug("keyboard");
    const auto device = open_vendor(keyboard);
    ASSERT_TRUE(device);
    unsigned char report[32];
    // The stops start while the reader thread is still starting its read, and repeat until it has
    // ended, as a closing device does; none of them may outlive the read it ended.
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> ended{false};
        std::thread reader([&] {
            EXPECT_EQ(hid_read(device.get(), report, sizeof report), -1);
            ended = true;
        });
        while (!ended) {
            hid_stop_read(device.get());
            std::this_thread::yield();
        }
        reader.join();
        hid_stop_read(device.get());
        ASSERT_EQ(hid_read_timeout(device.get(), report, sizeof report, 0), 0) << "round " << round;
    }
    bench().set_battery("keyboard", 60);
    EXPECT_EQ(hid_read(device.get(), report, sizeof report), 32);
}

TEST_F(hid_api, a_malformed_report_descriptor_gives_no_device)
{
    bench().plug("broken");
    hid_device_info *list = hid_enumerate(sim_vendor, broken);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(hid_open_path(list->path), nullptr);
    hid_free_enumeration(list);
    EXPECT_EQ(hid_open_path("sim:999#vid_3a17&pid_10ff"), nullptr);
    EXPECT_EQ(hid_open_path("/dev/hidraw99#vid_3a17&pid_10ff"), nullptr);
    EXPECT_EQ(hid_open_path("nonsense"), nullptr);
}

TEST_F(hid_api, null_devices_buffers_and_empty_sizes_give_the_error_result)
{
    bench().plug("headset");
    const auto device = open_vendor(headset);
    ASSERT_TRUE(device);
    unsigned char bytes[8] = {0x12};
    wchar_t text[4];
    EXPECT_EQ(hid_read(nullptr, bytes, sizeof bytes), -1);
    EXPECT_EQ(hid_read_timeout(device.get(), nullptr, 8, 0), -1);
    EXPECT_EQ(hid_read_timeout(device.get(), bytes, 0, 0), -1);
    EXPECT_EQ(hid_write(nullptr, bytes, 1), -1);
    EXPECT_EQ(hid_write(device.get(), nullptr, 1), -1);
    EXPECT_EQ(hid_write(device.get(), bytes, 0), -1);
    EXPECT_EQ(hid_send_feature_report(device.get(), bytes, 0), -1);
    EXPECT_EQ(hid_get_feature_report(nullptr, bytes, 8), 0);
    EXPECT_EQ(hid_get_feature_report(device.get(), nullptr, 8), 0);
    EXPECT_EQ(hid_get_product_string(nullptr, text, 4), -1);
    EXPECT_EQ(hid_get_product_string(device.get(), nullptr, 4), -1);
    EXPECT_EQ(hid_get_product_string(device.get(), text, 0), -1);
    EXPECT_EQ(hid_open_path(nullptr), nullptr);
    EXPECT_EQ(hid_error(nullptr), nullptr);
    EXPECT_EQ(hid_Enum_ComPortName(sim_vendor, headset, nullptr), -1);
    hid_stop_read(nullptr);
    hid_close(nullptr);
    EXPECT_EQ(hid_error(device.get()), nullptr) << "no failure was recorded on the device";
}

TEST_F(hid_api, strings_are_cut_to_the_buffer_and_always_terminated)
{
    bench().plug("headset");
    const auto device = open_vendor(headset);
    ASSERT_TRUE(device);
    wchar_t text[256];
    EXPECT_EQ(hid_get_product_string(device.get(), text, sizeof text / sizeof *text), 0);
    EXPECT_STREQ(text, L"Orvex Sim Headset");
    wchar_t small[6];
    EXPECT_EQ(hid_get_manufacturer_string(device.get(), small, sizeof small / sizeof *small), 0);
    EXPECT_STREQ(small, L"Kelva");
    EXPECT_EQ(hid_get_serial_number_string(device.get(), text, 256), 0);
    EXPECT_STREQ(text, L"H0001");
    if (bench().has_indexed_strings()) {
        EXPECT_EQ(hid_get_indexed_string(device.get(), 2, text, 256), 0);
        EXPECT_STREQ(text, L"Orvex Sim Headset");
    } else {
        EXPECT_EQ(hid_get_indexed_string(device.get(), 2, text, 256), -1);
    }
    EXPECT_EQ(hid_get_indexed_string(device.get(), 9, text, 256), -1);
    EXPECT_EQ(hid_init(), 0);
    EXPECT_EQ(hid_exit(), 0);
    EXPECT_EQ(hid_get_product_string(device.get(), text, 256), 0) << "hid_exit leaves open devices alone";
}

TEST_F(hid_api, repeated_plugging_and_opening_leaks_no_descriptor)
{
    const auto round_trip = [](int round) {
        ASSERT_TRUE(bench().plug("mouse"));
        device_ptr device = open_vendor(mouse);
        ASSERT_TRUE(device);
        bench().set_battery("mouse", round);
        unsigned char report[32];
        ASSERT_EQ(hid_read(device.get(), report, sizeof report), 32);
        if (round % 2)
            bench().unplug("mouse");
        device.reset();
        bench().unplug("mouse");
    };
    // What the first round makes once for good (the back end's watch and helper threads) is not
    // a leak: the count is taken after it.
    ASSERT_NO_FATAL_FAILURE(round_trip(0));
    const int before = open_descriptors();
    for (int round = 1; round < 20; ++round)
        ASSERT_NO_FATAL_FAILURE(round_trip(round));
    // The simulator closes its ends of the connections as it notices the hang-ups.
    EXPECT_TRUE(rig::wait_until([&] { return open_descriptors() <= before; })) << open_descriptors() << " > " << before;
}

TEST_F(hid_api, arrivals_and_removals_are_announced_with_the_ids_the_device_had)
{
    std::mutex lock;
    std::vector<std::tuple<bool, std::uint16_t, std::uint16_t>> changes;
    const auto seen = [&] {
        std::lock_guard guard(lock);
        return changes;
    };
    auto watch = platform::device_watch_i::install([&](bool arrived, std::uint16_t vid, std::uint16_t pid) {
        std::lock_guard guard(lock);
        changes.emplace_back(arrived, vid, pid);
    });
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(bench().plug("keyboard"));
    ASSERT_TRUE(rig::wait_until([&] { return !seen().empty(); }));
    EXPECT_EQ(seen().front(), std::make_tuple(true, sim_vendor, keyboard));
    ASSERT_TRUE(bench().unplug("keyboard"));
    ASSERT_TRUE(rig::wait_until([&] { return !std::get<0>(seen().back()); }));
    EXPECT_EQ(seen().back(), std::make_tuple(false, sim_vendor, keyboard));
    for (const auto &[arrived, vid, pid] : seen())
        EXPECT_EQ(std::make_pair(vid, pid), std::make_pair(sim_vendor, keyboard)) << "nothing else";
}

#ifndef ORVEX_UMOCKDEV_BENCH
TEST(hid_path, reads_the_interface_and_collection_pieces)
{
    const struct {
        const char *path;
        int interface_number, collection_id;
    } cases[] = {
        {"x#vid_3a17&pid_1001&mi_02&col02", 2, 2}, {"x#vid_3a17&pid_1001&mi_02&COL02#{guid}", 2, 2},
        {"x#vid_3a17&pid_1001&col02&x", -1, 2},    {"x#vid_3a17&pid_1001&mi_0a&col02z", 10, -1},
        {"x#vid_3a17&pid_1001&mi_&col", -1, -1},   {"x#vid_3a17&pid_1001", -1, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hid_path::interface_number(c.path), c.interface_number) << c.path;
        EXPECT_EQ(hid_path::collection_id(c.path), c.collection_id) << c.path;
    }
}
#endif
