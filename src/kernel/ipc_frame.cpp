#include "kernel/ipc_frame.h"
#include "shared/byte_reader.h"

namespace {

ipc_decoded incomplete()
{
    return {ipc_decoded::incomplete, 0, {}};
}
ipc_decoded invalid()
{
    return {ipc_decoded::invalid, 0, {}};
}

/// The data of a 0xFF06 frame after its six-byte head.
ipc_decoded decode_service_data(QByteArrayView buffer, byte_reader &in, ipc_frame frame)
{
    switch (frame.sub_command) {
    case IPC_SUB_INPUT_RECORD: {
        auto length = in.u32();
        if (!length)
            return incomplete();
        if (*length != input_record_size)
            return invalid();
        if (!in.raw(input_record_size))
            return incomplete();
        frame.data = buffer.sliced(6, in.position() - 6).toByteArray();
        break;
    }
    case IPC_KVDS_HIGH_BAND_MIC_DATA:
    case IPC_KVDS_HIGH_BAND_AUDIO_DATA: {
        auto size = in.i16();
        byte_reader peek = in;
        auto length = peek.u32();
        if (!length)
            return incomplete();
        if (*length > ipc_array_limit && *length != 0xFFFFFFFFu)
            return {ipc_decoded::oversized, peek.position() + qsizetype(*length), {}};
        auto data = in.bytes();
        if (!data)
            return incomplete();
        frame.size = *size;
        frame.data = *data;
        break;
    }
    case IPC_SUB_CPU_TEMPERATURE: {
        auto value = in.i32();
        if (!value)
            return incomplete();
        frame.value = *value;
        break;
    }
    default:
        return invalid();
    }
    return {ipc_decoded::frame, in.position(), frame};
}

} // namespace

ipc_decoded decode_ipc_frame(QByteArrayView buffer)
{
    byte_reader in(buffer);
    ipc_frame frame;
    auto command = in.u16();
    if (!command)
        return incomplete();
    frame.command = *command;
    switch (frame.command) {
    case IPC_CMD_QUIT:
    case IPC_CMD_SHOW_UI:
        return {ipc_decoded::frame, buffer.size(), frame};
    case IPC_CONNECTED_KELVANE_DEVICE_SERVICE:
    case IPC_CMD_SERVICE_DATA: {
        auto id = in.u16();
        if (!id)
            return incomplete();
        frame.id = *id;
        if (frame.command == IPC_CONNECTED_KELVANE_DEVICE_SERVICE)
            return {ipc_decoded::frame, in.position(), frame};
        auto sub = in.u16();
        if (!sub)
            return incomplete();
        frame.sub_command = *sub;
        return decode_service_data(buffer, in, frame);
    }
    default:
        return invalid();
    }
}
