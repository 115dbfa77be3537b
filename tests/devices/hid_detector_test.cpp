#include "devices/detection/hid_detector.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"

#include <gtest/gtest.h>

namespace {

struct recording_client : hid_detector_client_i {
    void on_device_connected(u16 vid, u16 pid) override
    {
        calls.push_back({true, vid, pid});
        if (during_call)
            std::exchange(during_call, nullptr)();
    }
    void on_device_disconnected(u16 vid, u16 pid) override { calls.push_back({false, vid, pid}); }

    struct call {
        bool connected;
        u16 vid, pid;
        bool operator==(const call &) const = default;
    };
    std::vector<call> calls;
    std::function<void()> during_call;
};

} // namespace

TEST(hid_detector, collapses_the_notifications_of_one_device_and_keeps_plugging_order)
{
    recording_client client;
    hid_detector_c detector(&client, nullptr, false);
    for (int interface = 0; interface < 3; ++interface)
        detector.notify(true, 0x3A17, 0x1001);
    detector.notify(true, 0x3A17, 0x1002);
    detector.notify(false, 0x3A17, 0x1001);
    detector.notify(false, 0x3A17, 0x1001);
    ASSERT_TRUE(rig::wait_until([&] { return client.calls.size() == 3; }));
    const std::vector<recording_client::call> expected = {
        {true, 0x3A17, 0x1001}, {true, 0x3A17, 0x1002}, {false, 0x3A17, 0x1001}};
    auto sorted = client.calls;
    // Arrivals and removals have timers of their own; within each the order is kept.
    std::stable_partition(sorted.begin(), sorted.end(), [](const auto &c) { return c.connected; });
    EXPECT_EQ(sorted, expected);
}

TEST(hid_detector, an_arrival_reported_while_the_client_is_called_is_not_lost)
{
    recording_client client;
    hid_detector_c detector(&client, nullptr, false);
    client.during_call = [&] { detector.notify(true, 0x3A17, 0x1003); };
    detector.notify(true, 0x3A17, 0x1001);
    ASSERT_TRUE(rig::wait_until([&] { return client.calls.size() == 2; }));
    EXPECT_EQ(client.calls[1].pid, 0x1003);
}

TEST(hid_detector, present_ids_need_the_settings_tool)
{
    recording_client client;
    hid_detector_c detector(&client, nullptr, false);
    EXPECT_TRUE(detector.enumerate_present_pids(0x3A17).isEmpty());
    EXPECT_FALSE(detector.is_present(0x3A17, 0x1001));
}

TEST(hid_detector, reads_interface_classes_and_stops_at_a_short_list)
{
    constexpr iid first = make_iid(0x4D1E55B2, 0xF16F, 0x11CF, 0x88CB001111000030);
    const QByteArray one(reinterpret_cast<const char *>(first.bytes), 16);
    const auto classes = read_guid_list(make_payload(qint32(2), one, one + QByteArray("extra")));
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(classes[0], first);
    EXPECT_EQ(classes[1], first) << "only the first 16 bytes count";
    EXPECT_TRUE(read_guid_list(make_payload(qint32(3), one)).isEmpty()) << "the count promised more";
    EXPECT_TRUE(read_guid_list({}).isEmpty());
}
