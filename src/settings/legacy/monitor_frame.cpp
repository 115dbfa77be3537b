#include "settings/legacy/monitor_frame.h"

#include "shared/byte_reader.h"

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype command_offset = 2;
constexpr qsizetype key_offset = 6;
constexpr quint32 null_array = 0xFFFFFFFFu;

} // namespace

QByteArray encode_monitor_frame(quint32 command, const QByteArray &key)
{
    if (key.size() > monitor_key_size)
        return {};
    QByteArray out(monitor_stream_frame_size, '\0');
    const quint32 length = monitor_frame_size;
    for (int i = 0; i < 4; ++i) {
        out[i] = char(length >> (8 * (3 - i)));
        out[4 + command_offset + i] = char(command >> (8 * i));
    }
    std::copy(key.begin(), key.end(), out.begin() + 4 + key_offset);
    return out;
}

monitor_frame_decoded decode_monitor_frame(QByteArrayView stream)
{
    byte_reader in(stream);
    const auto length = in.u32();
    if (!length)
        return {};
    monitor_frame_decoded out;
    if (*length == null_array) {
        out.status = monitor_frame_decoded::frame;
        out.used = in.position();
        return out;
    }
    if (*length > monitor_frame_limit)
        return {monitor_frame_decoded::invalid, 0, 0, {}};
    const auto bytes = in.raw(qsizetype(*length));
    if (!bytes)
        return {};
    std::array<char, monitor_frame_size> frame{};
    std::copy_n(bytes->constData(), std::min<qsizetype>(bytes->size(), monitor_frame_size), frame.begin());
    for (int i = 0; i < 4; ++i)
        out.command |= quint32(quint8(frame[command_offset + i])) << (8 * i);
    const auto key_begin = frame.begin() + key_offset;
    out.key = QByteArray(key_begin, std::find(key_begin, frame.end(), '\0') - key_begin);
    out.status = monitor_frame_decoded::frame;
    out.used = in.position();
    return out;
}
