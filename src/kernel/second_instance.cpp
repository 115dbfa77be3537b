#include "kernel/second_instance.h"
#include "kernel/ipc_frame.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QDataStream>
#include <QFileInfo>
#include <QLocalSocket>

namespace {
constexpr int connect_wait_ms = 5000;
constexpr int write_wait_ms = 5000;
} // namespace

void hand_over_to_running_instance()
{
    program_log().open(data_dir(), QStringLiteral("OrvexII"));
    const QString path = server_name_file();
    if (!QFileInfo::exists(path)) {
        log_line(QStringLiteral("Can't find %1").arg(path));
        return;
    }
    const QString name = published_server_name({});
    if (name.isEmpty()) {
        log_line(QStringLiteral("OrvexII LocalServer name's length is 0!!"));
        return;
    }
    QLocalSocket socket;
    socket.connectToServer(local_socket_path(name), QIODevice::ReadWrite);
    if (!socket.waitForConnected(connect_wait_ms)) {
        log_line(QStringLiteral("Can't connect to Orvex II's LocalServer"));
        return;
    }
    // The command word alone: the running instance acts on its two bytes.
    QDataStream(&socket) << qint16(IPC_CMD_SHOW_UI);
    const bool sent = socket.waitForBytesWritten(write_wait_ms) || socket.bytesToWrite() == 0;
    socket.flush();
    log_line(sent ? QStringLiteral("Ready to open Orvex II UI.") : QStringLiteral("Send command to Orvex II failed!"));
}
