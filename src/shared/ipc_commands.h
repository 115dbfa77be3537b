#pragma once
// The commands of the main program's local socket, which the main program, a second start, the
// updater and the device service speak.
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
