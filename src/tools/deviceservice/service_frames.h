#pragma once
// The bytes between the device service and the main program, apart from any socket: the frames
// the service writes, the 32-byte mouse input record, and the commands it reads.
#include "shared/ipc_commands.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace service_frame {

/// FF 03, FF FF: the service introduces itself.
QByteArray hello();
/// The temperature in degrees Celsius, -1 for none.
QByteArray cpu_temperature(qint32 degrees);
/// A capture or render format report: the payload's size in 16 bits, then the payload as a byte
/// array; a null payload (the read failed) is the null byte array.
QByteArray format_report(ipc_sub_command which, const QByteArray &payload);
/// The frame of one 32-byte record.
QByteArray input_record(const QByteArray &record);

/// The payload of a format report and of a set command: name, rate, bits.
QByteArray endpoint_format_payload(const QString &name, qint32 rate, qint16 bits);

struct endpoint_format {
    QString name;
    qint32 rate = 0;
    qint16 bits = 0;
};
/// None when the payload is cut short.
std::optional<endpoint_format> read_endpoint_format(const QByteArray &payload);
/// The device name of a read command; none when the payload is cut short.
std::optional<QString> read_device_name(const QByteArray &payload);

/// What a mouse input record says.
struct mouse_record {
    enum kind_e : quint16 { button = 0, wheel = 3 } kind = button;
    bool pressed = true;
    /// Buttons: the message number (513 to 520); the wheel: the mouse data, whose high 16 bits
    /// are the signed delta, 120 a notch, positive away from the user.
    quint64 value = 0;
    qint64 x = 0;
    qint64 y = 0;
};
/// The record's 32 bytes, little-endian.
QByteArray record_bytes(const mouse_record &record);

/// The messages of buttons 1 (left), 2 (middle) and 3 (right): their press, its release is one
/// more.
quint64 button_message(int button, bool pressed);

/// One command of the main program.
struct device_service_command {
    quint16 id = 0;
    qint16 argument = 0;
    /// Null when the frame has none.
    QByteArray payload;
};

/// Takes the main program's bytes as they come and gives the whole commands in them. A frame is
/// a data-stream byte array holding the command word, then the argument and a payload byte
/// array, or the command word alone.
class command_reader {
public:
    /// Frames longer than this are not kept: their bytes are passed over as they come.
    static constexpr quint32 frame_limit = 64 * 1024;

    /// The commands completed by `bytes`, in order.
    QList<device_service_command> take(QByteArrayView bytes);
    /// Whether a frame was thrown away since the last call, because it was too long.
    bool discarded() { return std::exchange(m_discarded, false); }

private:
    QByteArray m_buffer;
    /// What is still to come of a frame that was too long.
    quint64 m_skipping = 0;
    bool m_discarded = false;
};

}
