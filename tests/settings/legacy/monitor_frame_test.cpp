#include "settings/legacy/monitor_frame.h"
#include "settings/legacy/test_monitor.h"

#include <gtest/gtest.h>

TEST(monitor_frame, encodes_little_endian_command_and_zero_filled_key)
{
    const QByteArray frame = encode_monitor_frame(0x01020304, "KEY_7");
    ASSERT_EQ(frame.size(), 266);
    EXPECT_EQ(frame, test_monitor_c::frame(0x01020304, "KEY_7"));
    EXPECT_EQ(frame.left(10), QByteArray::fromHex("00000106"
                                                  "0000"
                                                  "04030201"));
    EXPECT_EQ(frame.mid(10, 6), QByteArray("KEY_7\0", 6));

    const QByteArray full(256, 'k');
    EXPECT_EQ(encode_monitor_frame(1, full).right(256), full);
    EXPECT_TRUE(encode_monitor_frame(1, full + 'k').isEmpty());
}

TEST(monitor_frame, decodes_whole_frames_only_and_refuses_long_ones)
{
    const QByteArray one = test_monitor_c::frame(7, "A_1");
    const QByteArray two = one + test_monitor_c::frame(2, "B_2");

    const auto first = decode_monitor_frame(two);
    ASSERT_EQ(first.status, monitor_frame_decoded::frame);
    EXPECT_EQ(first.used, 266);
    EXPECT_EQ(first.command, 7u);
    EXPECT_EQ(first.key, "A_1");
    const auto second = decode_monitor_frame(QByteArrayView(two).sliced(first.used));
    EXPECT_EQ(second.command, 2u);
    EXPECT_EQ(second.key, "B_2");

    EXPECT_EQ(decode_monitor_frame(one.left(265)).status, monitor_frame_decoded::incomplete);
    EXPECT_EQ(decode_monitor_frame(one.left(3)).status, monitor_frame_decoded::incomplete);

    // A short array reads as if zero-filled; a longer one's extra bytes are skipped.
    const auto short_frame = decode_monitor_frame(QByteArray::fromHex("00000004"
                                                                      "00000500"));
    ASSERT_EQ(short_frame.status, monitor_frame_decoded::frame);
    EXPECT_EQ(short_frame.used, 8);
    EXPECT_EQ(short_frame.command, 5u);
    EXPECT_TRUE(short_frame.key.isEmpty());
    QByteArray longer = QByteArray::fromHex("00000110") + one.mid(4) + QByteArray(10, 'x');
    const auto long_frame = decode_monitor_frame(longer);
    EXPECT_EQ(long_frame.used, 4 + 0x110);
    EXPECT_EQ(long_frame.key, "A_1");

    EXPECT_EQ(decode_monitor_frame(QByteArray::fromHex("FFFFFFFF")).status, monitor_frame_decoded::frame);
    EXPECT_EQ(decode_monitor_frame(QByteArray::fromHex("00000401")).status, monitor_frame_decoded::invalid);
    EXPECT_EQ(decode_monitor_frame(QByteArray::fromHex("7FFFFFFF")).status, monitor_frame_decoded::invalid);
}
