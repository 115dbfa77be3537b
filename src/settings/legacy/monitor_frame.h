#pragma once
// The frames of the previous suite's monitor link, apart from any socket. A frame is 262 bytes:
// two reserved zero bytes, a little-endian u32 command and a 256-byte key of UTF-8, zero-filled.
// On the socket each frame travels as a data-stream byte array: a big-endian u32 length, then the
// frame's bytes.
#include <QByteArray>
#include <QtGlobal>

inline constexpr qsizetype monitor_frame_size = 262;
inline constexpr qsizetype monitor_key_size = 256;
/// What one frame occupies on the socket.
inline constexpr qsizetype monitor_stream_frame_size = 4 + monitor_frame_size;
/// The longest byte array the link waits for; a longer one ends the connection.
inline constexpr quint32 monitor_frame_limit = 1024;

/// The frame of a command and a key as it goes onto the socket; empty when the key's UTF-8 is
/// longer than 256 bytes.
QByteArray encode_monitor_frame(quint32 command, const QByteArray &key);

struct monitor_frame_decoded {
    enum status_e { frame, incomplete, invalid } status = incomplete;
    /// Bytes of the stream that the frame took.
    qsizetype used = 0;
    quint32 command = 0;
    /// The key's bytes up to the first zero, at most 256.
    QByteArray key;
};

/// Decodes the first frame of a stream. A byte array shorter than a frame reads as if zero-filled,
/// bytes beyond 262 are skipped; a null array is an all-zero frame. `invalid` when the length
/// is above `monitor_frame_limit`.
monitor_frame_decoded decode_monitor_frame(QByteArrayView stream);
