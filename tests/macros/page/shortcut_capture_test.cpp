// The stop-shortcut capture: one key alone, or a second key pressed while the first is held.
#include "macros/page/shortcut_capture.h"

#include <gtest/gtest.h>

namespace {

// evdev codes
constexpr u16 left_ctrl = 29, key_a = 30, key_b = 48, right_ctrl = 97, f13 = 183, tab = 15, unknown = 0x2FF;

TEST(shortcut_capture, one_key_pressed_and_released_alone)
{
    shortcut_capture_c capture;
    EXPECT_FALSE(capture.key(f13, true));
    EXPECT_EQ(capture.captured(), QList<u8>{0x68});
    EXPECT_TRUE(capture.key(f13, false));
    EXPECT_EQ(capture.shortcut(), QList<u8>{0x68});
    EXPECT_TRUE(capture.captured().isEmpty());
}

TEST(shortcut_capture, second_key_down_completes_and_its_releases_are_passed_over)
{
    shortcut_capture_c capture;
    capture.key(left_ctrl, true);
    capture.key(left_ctrl, true); // repeated
    EXPECT_TRUE(capture.key(key_a, true));
    EXPECT_EQ(capture.shortcut(), (QList<u8>{0xE0, 0x04}));
    EXPECT_FALSE(capture.key(key_a, false));
    EXPECT_FALSE(capture.key(left_ctrl, false));
    EXPECT_EQ(capture.shortcut(), (QList<u8>{0xE0, 0x04}));
}

TEST(shortcut_capture, keys_told_apart_by_the_extended_flag)
{
    shortcut_capture_c capture;
    capture.key(left_ctrl, true);
    EXPECT_TRUE(capture.key(right_ctrl, true));
    EXPECT_EQ(capture.shortcut(), (QList<u8>{0xE0, 0xE4}));
}

TEST(shortcut_capture, release_without_press_and_unknown_keys_commit_nothing)
{
    shortcut_capture_c capture;
    EXPECT_FALSE(capture.key(tab, false));
    EXPECT_FALSE(capture.key(unknown, true));
    EXPECT_FALSE(capture.key(unknown, false));
    EXPECT_TRUE(capture.shortcut().isEmpty());
    EXPECT_TRUE(capture.captured().isEmpty());
}

TEST(shortcut_capture, reset_forgets_an_unfinished_capture)
{
    shortcut_capture_c capture;
    capture.key(key_a, true);
    capture.reset();
    capture.key(key_b, true);
    EXPECT_TRUE(capture.key(key_b, false));
    EXPECT_EQ(capture.shortcut(), QList<u8>{0x05});
}

} // namespace
