#pragma once
// The frames that clients write to the main program's local socket, decoded apart from any socket.
#include "shared/ipc_commands.h"

#include <QByteArray>
#include <QtGlobal>

struct ipc_frame {
    quint16 command = 0;
    quint16 id = 0;
    quint16 sub_command = 0;
    /// Input record: the frame's bytes after its first six (the record's length and the record).
    /// Endpoint formats: the format bytes.
    QByteArray data;
    /// Endpoint formats: the size that the sender gave.
    qint16 size = 0;
    /// CPU temperature.
    qint32 value = 0;
};

struct ipc_decoded {
    /// `oversized`: a frame whose array is longer than `ipc_array_limit`; `used` is its whole
    /// announced length, which may reach beyond the buffer.
    enum status_e { frame, incomplete, invalid, oversized } status;
    /// Bytes of the buffer that the frame took.
    qsizetype used = 0;
    ipc_frame decoded;
};

/// Decodes the first frame of `buffer` by the size that its command implies. The show and quit
/// commands take the whole buffer: what follows their two bytes is discarded.
ipc_decoded decode_ipc_frame(QByteArrayView buffer);

/// Longest array that an endpoint-format frame may carry.
inline constexpr qsizetype ipc_array_limit = 64 * 1024;
/// Longest frame the decoder accepts: the endpoint-format head, its size, the array's length and
/// the longest array.
inline constexpr qsizetype ipc_frame_limit = 6 + 2 + 4 + ipc_array_limit;
