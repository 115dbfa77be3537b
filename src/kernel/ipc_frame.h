#pragma once
// The frames that clients write to the main program's local socket, decoded apart from any socket.
#include <QByteArray>
#include <QtGlobal>

enum ipc_command : quint16 {
    IPC_CMD_QUIT = 0xFF00,
    IPC_CMD_SHOW_UI = 0xFF01,
    IPC_CMD_SERVICE_QUIT = 0xFF02,
    IPC_CONNECTED_KELVANE_DEVICE_SERVICE = 0xFF03,
    IPC_SET_HIGH_BAND_WIDTH_MIC = 0xFF04,
    IPC_SET_HIGH_BAND_WIDTH_AUDIO = 0xFF05,
    IPC_CMD_SERVICE_DATA = 0xFF06,
    IPC_READ_HIGH_BAND_WIDTH = 0xFF07,
    IPC_READ_HIGH_BAND_WIDTH_MIC = 0xFF08,
    IPC_READ_HIGH_BAND_WIDTH_AUDIO = 0xFF09,
    IPC_CMD_CPU_TEMPERATURE = 0xFF0A,
};

enum ipc_sub_command : quint16 {
    IPC_SUB_INPUT_RECORD = 0xFE00,
    IPC_KVDS_HIGH_BAND_MIC_DATA = 0xFE01,
    IPC_KVDS_HIGH_BAND_AUDIO_DATA = 0xFE02,
    IPC_SUB_CPU_TEMPERATURE = 0xFE03,
};

/// The device service's product id.
inline constexpr quint16 device_service_product = 0xFFFF;
/// The size of a mouse input record.
inline constexpr int input_record_size = 32;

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
