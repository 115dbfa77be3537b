#include "kernel/ipc_frame.h"
#include "shared/kernel_access.h"

#include <gtest/gtest.h>

namespace {

QByteArray input_frame(char fill)
{
    return make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(IPC_SUB_INPUT_RECORD), QByteArray(32, fill));
}

} // namespace

TEST(ipc_frame, an_input_record_frame_carries_its_36_bytes_after_the_head)
{
    const QByteArray frame = input_frame('r');
    ASSERT_EQ(frame.size(), 42);
    const ipc_decoded result = decode_ipc_frame(frame);
    ASSERT_EQ(result.status, ipc_decoded::frame);
    EXPECT_EQ(result.used, 42);
    EXPECT_EQ(result.decoded.data, frame.mid(6));
}

TEST(ipc_frame, sizes_follow_from_the_command)
{
    const QByteArray hello = make_payload(qint16(IPC_CONNECTED_KELVANE_DEVICE_SERVICE), qint16(-1));
    const QByteArray mic = make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(IPC_KVDS_HIGH_BAND_MIC_DATA),
                                        qint16(10), QByteArray(10, 'f'));
    const QByteArray temperature =
        make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(IPC_SUB_CPU_TEMPERATURE), qint32(61));
    struct row {
        const char *name;
        QByteArray bytes;
        ipc_decoded::status_e status;
        qsizetype used;
    };
    const row rows[] = {
        {"hello", hello, ipc_decoded::frame, 4},
        {"hello and more", hello + input_frame('x'), ipc_decoded::frame, 4},
        {"half a hello", hello.left(3), ipc_decoded::incomplete, 0},
        {"input head alone", input_frame('x').left(6), ipc_decoded::incomplete, 0},
        {"input record cut short", input_frame('x').left(41), ipc_decoded::incomplete, 0},
        {"record of another size",
         make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(IPC_SUB_INPUT_RECORD), QByteArray(31, 'x')),
         ipc_decoded::invalid, 0},
        {"endpoint format", mic, ipc_decoded::frame, mic.size()},
        {"endpoint format with a huge length", mic.left(8) + QByteArray::fromHex("7fffffff"), ipc_decoded::oversized,
         qsizetype(12) + 0x7fffffff},
        {"endpoint format of the longest length", mic.left(8) + QByteArray::fromHex("00010000"),
         ipc_decoded::incomplete, 0},
        {"temperature", temperature, ipc_decoded::frame, 10},
        {"unknown sub-command", make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(0x1234)),
         ipc_decoded::invalid, 0},
        {"unknown command", QByteArray::fromHex("12345678"), ipc_decoded::invalid, 0},
        {"show with a tail", QByteArray::fromHex("ff01000000"), ipc_decoded::frame, 5},
        {"quit with its empty array", make_payload(qint16(IPC_CMD_QUIT), QByteArray()), ipc_decoded::frame, 6},
        {"one byte", QByteArray::fromHex("ff"), ipc_decoded::incomplete, 0},
    };
    for (const auto &r : rows) {
        const ipc_decoded result = decode_ipc_frame(r.bytes);
        EXPECT_EQ(result.status, r.status) << r.name;
        EXPECT_EQ(result.used, r.used) << r.name;
    }
    EXPECT_EQ(decode_ipc_frame(temperature).decoded.value, 61);
    EXPECT_EQ(decode_ipc_frame(mic).decoded.size, 10);
}
