#include "kernel/ipc_server.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTime>

#include "platform/socket_peer.h"

namespace {

constexpr int listen_attempts = 10;
constexpr int write_wait_ms = 5000;
constexpr quint16 cpu_temperature_plugin = 5;

/// The capture and render formats that the device service reports.
struct endpoint_row {
    const char *size_mismatch;
    const char *received;
    quint32 message;
};

constexpr endpoint_row endpoint_rows[] = {
    {"IPC_KVDS_HIGH_BAND_MIC_DATA SIZE: SIZE:%1, DATA_SIZE:%2", "IPC_KVDS_HIGH_BAND_MIC_DATA: %1, %2, %3",
     MSG_HIGH_BAND_MIC_DATA},
    {"IPC_KVDS_HIGH_BAND_AUDIO_DATA SIZE: SIZE:%1, DATA_SIZE:%2", "IPC_KVDS_HIGH_BAND_AUDIO_DATA: %1, %2, %3",
     MSG_HIGH_BAND_AUDIO_DATA},
};

int ms_since_midnight()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

} // namespace

ipc_server_c::ipc_server_c(orvex_kernel_i *owner) : m_owner(owner), m_server(new QLocalServer(this))
{
    // Only this user reaches the socket; each peer is checked again when it connects.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_sockets.insert(1, nullptr);
    start_server();
}

ipc_server_c::~ipc_server_c() = default;

void ipc_server_c::start_server()
{
    for (int attempt = 0; attempt < listen_attempts; ++attempt) {
        const int now = ms_since_midnight();
        const QString name = server_name_key + u'_' + QString::number(now);
        if (m_server->listen(local_socket_path(name))) {
            m_name = name;
            break;
        }
        // The next attempt takes the next millisecond's name.
        while (ms_since_midnight() == now)
            QThread::usleep(200);
    }
    if (m_name.isEmpty()) {
        log_line(QStringLiteral("Start %1 local socket server failed!").arg(server_name_key), true);
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &ipc_server_c::new_connect);
    publish_server_name(m_name);
}

void ipc_server_c::new_connect()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!platform::trusted_socket_peer(static_cast<int>(socket->socketDescriptor()))) {
            log_line(QStringLiteral("ipc_server_c::new_connect, peer of another user refused"), true);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_buffers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { socket_read_data(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { socket_disconnect(socket); });
    }
}

void ipc_server_c::socket_read_data(QLocalSocket *socket)
{
    auto entry = m_buffers.find(socket);
    if (entry == m_buffers.end())
        return;
    entry->append(socket->readAll());
    // Frames may arrive joined or split: decode each by the size its command implies, and keep
    // what is not yet whole. Anything unknown drops the buffer.
    for (;;) {
        const ipc_decoded result = decode_ipc_frame(*entry);
        if (result.status == ipc_decoded::incomplete) {
            if (entry->size() > ipc_buffer_limit)
                entry->clear();
            return;
        }
        if (result.status == ipc_decoded::invalid) {
            entry->clear();
            return;
        }
        entry->remove(0, result.used);
        handle(socket, result.decoded);
        entry = m_buffers.find(socket);
        if (entry == m_buffers.end() || entry->isEmpty())
            return;
    }
}

void ipc_server_c::handle(QLocalSocket *socket, const ipc_frame &frame)
{
    switch (frame.command) {
    case IPC_CMD_QUIT:
        QCoreApplication::quit();
        break;
    case IPC_CMD_SHOW_UI:
        if (m_owner)
            m_owner->show_main_window();
        break;
    case IPC_CONNECTED_KELVANE_DEVICE_SERVICE:
        log_line(
            QStringLiteral("ipc_server_c::socket_read_data,IPC_CONNECTED_KELVANE_DEVICE_SERVICE: %1").arg(frame.id));
        m_sockets.insert(frame.id, socket);
        break;
    case IPC_CMD_SERVICE_DATA:
        handle_service_data(frame);
        break;
    default:
        break;
    }
}

void ipc_server_c::handle_service_data(const ipc_frame &frame)
{
    switch (frame.sub_command) {
    case IPC_SUB_INPUT_RECORD:
        post_message(MSG_DEVICE_INPUT_RECORD, frame.data);
        break;
    case IPC_KVDS_HIGH_BAND_MIC_DATA:
    case IPC_KVDS_HIGH_BAND_AUDIO_DATA: {
        const endpoint_row &row = endpoint_rows[frame.sub_command == IPC_KVDS_HIGH_BAND_MIC_DATA ? 0 : 1];
        // The size is compared as the sender wrote it, in 16 bits.
        if (static_cast<quint16>(frame.size) != static_cast<quint16>(frame.data.size()) || frame.size == 0) {
            log_line(QLatin1String(row.size_mismatch).arg(frame.size).arg(frame.data.size()));
            return;
        }
        byte_reader format(frame.data);
        const QString device = format.string().value_or(QString());
        const qint32 rate = format.i32().value_or(0);
        const qint16 bits = format.i16().value_or(0);
        log_line(QLatin1String(row.received).arg(device, QString::number(rate), QString::number(bits)));
        post_message(row.message, frame.data);
        break;
    }
    case IPC_SUB_CPU_TEMPERATURE: {
        auto *plugins = service<plugin_mgr_i>();
        if (plugin_i *plugin = plugins ? plugins->plugin(cpu_temperature_plugin) : nullptr)
            plugin->set(QStringLiteral("FROM_IPC_CPU_Temperature"), make_payload(frame.value));
        break;
    }
    default:
        break;
    }
}

void ipc_server_c::socket_disconnect(QLocalSocket *socket)
{
    for (auto it = m_sockets.begin(); it != m_sockets.end(); ++it)
        if (it.value() == socket)
            it.value() = nullptr;
    m_buffers.remove(socket);
    socket->deleteLater();
}

bool ipc_server_c::has_socket(quint16 product) const
{
    return !m_sockets.value(product).isNull();
}

void ipc_server_c::send_data(quint16 product, const QByteArray &frame)
{
    QMutexLocker locker(&m_lock);
    QLocalSocket *socket = m_sockets.value(product == device_service_product ? device_service_product : quint16(1));
    if (!socket) {
        qDebug() << "socket isn't exist " << product;
        return;
    }
    QDataStream out(socket);
    out << frame;
    if (!socket->waitForBytesWritten(write_wait_ms) && socket->bytesToWrite() > 0) {
        log_line(QStringLiteral("CIPC_Server::send_data(product_type_e f_product, QByteArray &f_array) fail"), true);
        log_line(QStringLiteral("f_product %1").arg(product), true);
    }
    socket->flush();
}
