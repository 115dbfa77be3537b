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
    enum status_e { frame, incomplete, invalid } status;
    /// Bytes of the buffer that the frame took.
    qsizetype used = 0;
    ipc_frame decoded;
};

/// Decodes the first frame of `buffer` by the size that its command implies. The show and quit
/// commands take the whole buffer: what follows their two bytes is discarded.
ipc_decoded decode_ipc_frame(QByteArrayView buffer);

/// Longest frame the server keeps waiting for.
inline constexpr qsizetype ipc_buffer_limit = 64 * 1024;
