// The key table, and the desktop's keyboard taken and named on a virtual desktop of the test's own.
#include "platform/key_table.h"
#include "platform/keyboard.h"
#include "rig/desktop.h"
#include "rig/wait.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using platform::scan_code;

struct evdev_case {
    const char *name;
    std::uint16_t evdev;
    scan_code scan;
    std::uint8_t usage;
};

class key_table : public ::testing::TestWithParam<evdev_case> {};

TEST_P(key_table, maps_the_evdev_key_to_its_scan_code_and_usage)
{
    const auto &c = GetParam();
    ASSERT_TRUE(platform::scan_of_evdev(c.evdev).has_value());
    EXPECT_EQ(*platform::scan_of_evdev(c.evdev), c.scan);
    EXPECT_EQ(platform::usage_of_evdev(c.evdev), c.usage);
    EXPECT_EQ(platform::evdev_of_scan(c.scan), c.evdev);
}

INSTANTIATE_TEST_SUITE_P(
    keys, key_table,
    ::testing::Values(evdev_case{"escape", 1, {0x01, 0}, 0x29}, evdev_case{"a", 30, {0x1E, 0}, 0x04},
                      evdev_case{"grave_takes_the_first_row", 41, {0x29, 0}, 0x35},
                      evdev_case{"backslash_takes_the_first_row", 43, {0x2B, 0}, 0x31},
                      evdev_case{"left_shift", 42, {0x2A, 0}, 0xE1}, evdev_case{"right_shift", 54, {0x36, 1}, 0xE5},
                      evdev_case{"left_alt", 56, {0x38, 0}, 0xE2}, evdev_case{"right_alt", 100, {0x38, 1}, 0xE6},
                      evdev_case{"right_ctrl", 97, {0x1D, 1}, 0xE4}, evdev_case{"num_lock", 69, {0x45, 1}, 0x53},
                      evdev_case{"pause", 119, {0x45, 0}, 0x48}, evdev_case{"print", 99, {0x37, 1}, 0x46},
                      evdev_case{"keypad_enter", 96, {0x1C, 1}, 0x58}, evdev_case{"up", 103, {0x48, 1}, 0x52},
                      evdev_case{"keypad_8", 72, {0x48, 0}, 0x60}, evdev_case{"menu", 127, {0x5D, 1}, 0x65},
                      evdev_case{"f12", 88, {0x58, 0}, 0x45}, evdev_case{"f13", 183, {0x64, 0}, 0x68},
                      evdev_case{"f24", 194, {0x76, 0}, 0x73}, evdev_case{"left_meta", 125, {0x5B, 1}, 0xE3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(key_table_lookups, follow_the_row_order_and_report_unknown_keys)
{
    EXPECT_EQ(platform::key_rows().size(), 147u);
    EXPECT_EQ(platform::scan_of_usage(0xE6), (scan_code{0x38, 33}));
    EXPECT_EQ(platform::scan_of_usage(0xE2), (scan_code{0x38, 32}));
    EXPECT_EQ(platform::scan_of_usage(0xE0), (scan_code{0x1D, 0}));
    EXPECT_FALSE(platform::scan_of_usage(0).has_value());
    EXPECT_FALSE(platform::scan_of_usage(0xFF).has_value());
    EXPECT_EQ(platform::usage_of_scan({0x36, 0}), 0) << "a plain 0x36 has no row";
    EXPECT_EQ(platform::usage_of_scan({0x38, 33}), 0xE6);
    EXPECT_EQ(platform::evdev_of_usage(0xE6), 100) << "right Alt, not the left one";
    EXPECT_EQ(platform::evdev_of_usage(0xE2), 56);
    EXPECT_EQ(platform::evdev_of_usage(0xE5), 54);
    EXPECT_FALSE(platform::scan_of_evdev(0).has_value());
    EXPECT_FALSE(platform::scan_of_evdev(240).has_value());
    EXPECT_EQ(platform::high_function_key_number(0x68), 13);
    EXPECT_EQ(platform::high_function_key_number(0x73), 24);
    EXPECT_EQ(platform::high_function_key_number(0x67), 0);
    // Every usage that the table lists for a plain or extended key leads back to a key.
    for (const auto &row : platform::key_rows()) {
        if (row.scan.extended <= 1 && platform::evdev_of_scan(row.scan) != 0) {
            EXPECT_EQ(platform::usage_of_evdev(platform::evdev_of_scan(row.scan)), platform::usage_of_scan(row.scan));
        }
    }
}

namespace {

// xdotool takes X key codes: the evdev code moved up by 8.
void press(std::uint16_t evdev)
{
    rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::number(evdev + 8)});
}

struct recorded_keys {
    std::mutex lock;
    std::vector<platform::key_event> events;

    platform::keyboard_capture_i::handler handler()
    {
        return [this](const platform::key_event &event) {
            std::lock_guard guard(lock);
            events.push_back(event);
        };
    }
    size_t count()
    {
        std::lock_guard guard(lock);
        return events.size();
    }
};

}

TEST(keyboard, capture_takes_every_key_until_it_ends_and_names_them)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    recorded_keys keys;
    {
        auto capture = platform::keyboard_capture_i::start(keys.handler());
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(platform::keyboard_capture_i::start([](const platform::key_event &) {}), nullptr)
            << "a second capture finds the keyboard taken";
        press(54);
        ASSERT_TRUE(rig::wait_until([&] { return keys.count() == 2; }));
        EXPECT_EQ(keys.events[0].evdev_code, 54);
        EXPECT_TRUE(keys.events[0].pressed);
        EXPECT_FALSE(keys.events[1].pressed);
        EXPECT_EQ(platform::usage_of_evdev(keys.events[0].evdev_code), 0xE5);
    }
    // Released: another client takes the keyboard again.
    EXPECT_NE(platform::keyboard_capture_i::start([](const platform::key_event &) {}), nullptr);

    EXPECT_EQ(platform::key_name(30), "A");
    EXPECT_EQ(platform::key_name(54), "Right Shift");
    EXPECT_EQ(platform::key_name(28), "Enter");
    EXPECT_EQ(platform::key_name(2), "1");
}

TEST(keyboard, names_follow_a_new_layout_of_the_desktop)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    // Y and Z change places in a German layout.
    EXPECT_EQ(platform::key_name(21), "Y");
    int exit_code = -1;
    rig::desktop_tool(QStringLiteral("setxkbmap"), {QStringLiteral("de")}, &exit_code);
    ASSERT_EQ(exit_code, 0);
    EXPECT_TRUE(rig::wait_until([] { return platform::key_name(21) == "Z"; }));
    rig::desktop_tool(QStringLiteral("setxkbmap"), {QStringLiteral("us")}, &exit_code);
    EXPECT_TRUE(rig::wait_until([] { return platform::key_name(21) == "Y"; }));
}

// The names come from the layout read once: while the desktop answers nothing, a name is still
// given at once, where asking the desktop again would wait until it goes on.
TEST(keyboard, names_come_from_the_kept_layout_while_the_desktop_answers_nothing)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    EXPECT_EQ(platform::key_name(21), "Y");
    desktop.pause();
    std::atomic<bool> named{false};
    std::string name;
    std::thread asker([&] {
        name = platform::key_name(30);
        named = true;
    });
    const bool answered = rig::wait_until([&] { return named.load(); });
    desktop.resume();
    asker.join();
    EXPECT_TRUE(answered) << "the name waited for the desktop";
    EXPECT_EQ(name, "A");
}

TEST(keyboard, synthesised_keys_arrive_in_their_order)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    recorded_keys keys;
    auto capture = platform::keyboard_capture_i::start(keys.handler());
    ASSERT_NE(capture, nullptr);
    auto keyboard = platform::key_synthesizer_i::open();
    ASSERT_NE(keyboard, nullptr);
    // Control, Shift and S held together, then let go in the same order.
    const std::uint16_t chord[] = {29, 42, 31};
    for (const auto code : chord)
        ASSERT_TRUE(keyboard->send(code, true));
    for (const auto code : chord)
        ASSERT_TRUE(keyboard->send(code, false));
    ASSERT_TRUE(rig::wait_until([&] { return keys.count() == 6; }));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(keys.events[i].evdev_code, chord[i % 3]) << i;
        EXPECT_EQ(keys.events[i].pressed, i < 3) << i;
    }
    EXPECT_FALSE(keyboard->send(300, true)) << "beyond what the desktop numbers";
}

TEST(keyboard, a_watch_hears_the_keys_and_leaves_the_keyboard_free)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    recorded_keys watched;
    auto watch = platform::keyboard_watch_i::start(watched.handler());
    ASSERT_NE(watch, nullptr);
    // Another client takes the keyboard: the watch still hears every key.
    recorded_keys taken;
    auto capture = platform::keyboard_capture_i::start(taken.handler());
    ASSERT_NE(capture, nullptr);
    press(30);
    ASSERT_TRUE(rig::wait_until([&] { return watched.count() == 2 && taken.count() == 2; }));
    EXPECT_EQ(watched.events[0].evdev_code, 30);
    EXPECT_TRUE(watched.events[0].pressed);
    EXPECT_FALSE(watched.events[1].pressed);
}

TEST(keyboard, absent_desktop_is_reported)
{
    const QByteArray old = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":9999");
    EXPECT_EQ(platform::keyboard_capture_i::start([](const platform::key_event &) {}), nullptr);
    EXPECT_EQ(platform::keyboard_watch_i::start([](const platform::key_event &) {}), nullptr);
    EXPECT_EQ(platform::key_name(30), "");
    EXPECT_EQ(platform::key_synthesizer_i::open(), nullptr);
    qputenv("DISPLAY", old);
}
