#include "tools/deviceservice/service_frames.h"

#include "shared/byte_reader.h"
#include "shared/kernel_access.h"

#include <QDataStream>
#include <algorithm>

namespace service_frame {
namespace {

constexpr qint16 service_data = qint16(IPC_CMD_SERVICE_DATA);
constexpr qint16 service_hello = qint16(IPC_CONNECTED_KELVANE_DEVICE_SERVICE);
constexpr qint16 service_id = qint16(device_service_product);

template <class T>
void put_little_endian(QByteArray &bytes, int at, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[at + int(i)] = char(quint64(value) >> (8 * i));
}

} // namespace

QByteArray hello()
{
    return make_payload(service_hello, service_id);
}

QByteArray cpu_temperature(qint32 degrees)
{
    return make_payload(service_data, service_id, qint16(IPC_SUB_CPU_TEMPERATURE), degrees);
}

QByteArray format_report(ipc_sub_command which, const QByteArray &payload)
{
    return make_payload(service_data, service_id, qint16(which), quint16(payload.size()), payload);
}

QByteArray input_record(const QByteArray &record)
{
    return make_payload(service_data, service_id, qint16(IPC_SUB_INPUT_RECORD), record.left(input_record_size));
}

QByteArray endpoint_format_payload(const QString &name, qint32 rate, qint16 bits)
{
    return make_payload(name, rate, bits);
}

std::optional<endpoint_format> read_endpoint_format(const QByteArray &payload)
{
    byte_reader in(payload);
    auto name = in.string();
    auto rate = in.i32();
    auto bits = in.i16();
    if (!name || !rate || !bits)
        return std::nullopt;
    return endpoint_format{*name, *rate, *bits};
}

std::optional<QString> read_device_name(const QByteArray &payload)
{
    byte_reader in(payload);
    return in.string();
}

QByteArray record_bytes(const mouse_record &record)
{
    QByteArray bytes(input_record_size, 0);
    put_little_endian(bytes, 0, quint16(record.kind));
    bytes[2] = record.pressed ? 1 : 0;
    put_little_endian(bytes, 8, record.value);
    put_little_endian(bytes, 16, record.x);
    put_little_endian(bytes, 24, record.y);
    return bytes;
}

quint64 button_message(int button, bool pressed)
{
    // Left 513, right 516, middle 519; each release follows its press.
    const quint64 press = button == 3 ? 516 : button == 2 ? 519 : 513;
    return pressed ? press : press + 1;
}

QList<device_service_command> command_reader::take(QByteArrayView bytes)
{
    const auto passed = qsizetype(std::min<quint64>(m_skipping, quint64(bytes.size())));
    m_skipping -= quint64(passed);
    m_buffer.append(bytes.sliced(passed));
    QList<device_service_command> commands;
    qsizetype used = 0;
    for (;;) {
        byte_reader frame(QByteArrayView(m_buffer).sliced(used));
        auto length = frame.u32();
        if (!length)
            break;
        // A null or empty array holds no command.
        if (*length == 0xFFFFFFFFu || *length == 0) {
            used += 4;
            continue;
        }
        if (*length > frame_limit) {
            // Its body is no command: what has come of it goes, the rest is passed over.
            m_discarded = true;
            const qsizetype held = m_buffer.size() - used - 4;
            if (quint64(held) >= *length) {
                used += 4 + qsizetype(*length);
                continue;
            }
            m_skipping = *length - quint64(held);
            m_buffer.clear();
            return commands;
        }
        auto body = frame.raw(*length);
        if (!body)
            break;
        used += 4 + *length;
        byte_reader in(*body);
        device_service_command next;
        next.id = in.u16().value_or(0);
        // The command word may come alone; what follows it is read when it is there.
        if (in.remaining() >= 2) {
            next.argument = in.i16().value_or(0);
            next.payload = in.bytes().value_or(QByteArray());
        }
        commands.append(next);
    }
    m_buffer.remove(0, used);
    return commands;
}

}
