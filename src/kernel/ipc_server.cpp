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
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <limits>

#include "platform/readiness.h"
#include "platform/socket_peer.h"

namespace {

constexpr int listen_attempts = 10;
constexpr int write_wait_ms = 5000;
/// How often the server tries to listen again while it can't.
constexpr int relisten_ms = 1000;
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

ipc_server_c::ipc_server_c(orvex_kernel_i *owner)
    : m_owner(owner), m_server(new QLocalServer(this)), m_watch(new QFileSystemWatcher(this))
{
    // Only this user reaches the socket; each peer is checked again when it connects.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_sockets.insert(1, nullptr);
    connect(m_server, &QLocalServer::newConnection, this, &ipc_server_c::new_connect);
    // The server closes itself and removes its socket file when it can't accept a connection
    // (the process is out of descriptors); the file's removal says so.
    connect(m_watch, &QFileSystemWatcher::fileChanged, this, &ipc_server_c::check_listening);
    if (!start_server()) {
        log_line(QStringLiteral("Start %1 local socket server failed!").arg(server_name_key), true);
        m_relisten.start(relisten_ms, Qt::VeryCoarseTimer, this);
    }
}

ipc_server_c::~ipc_server_c() = default;

bool ipc_server_c::start_server()
{
    m_server->close();
    for (int attempt = 0; attempt < listen_attempts; ++attempt) {
        const int now = ms_since_midnight();
        const QString name = server_name_key + u'_' + QString::number(now);
        if (m_server->listen(local_socket_path(name))) {
            m_name = name;
            m_watch->addPath(m_server->fullServerName());
            publish_server_name(m_name);
            return true;
        }
        // The next attempt takes the next millisecond's name.
        while (ms_since_midnight() == now)
            QThread::usleep(200);
    }
    return false;
}

void ipc_server_c::check_listening()
{
    if (m_server->isListening() && QFileInfo::exists(m_server->fullServerName()))
        return;
    log_line(
        QStringLiteral("ipc_server_c: the local server stopped (%1), listening again").arg(m_server->errorString()),
        true);
    if (!m_watch->files().isEmpty())
        m_watch->removePaths(m_watch->files());
    if (!start_server())
        m_relisten.start(relisten_ms, Qt::VeryCoarseTimer, this);
}

void ipc_server_c::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_relisten.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (start_server()) {
        m_relisten.stop();
        log_line(QStringLiteral("ipc_server_c: listening again as %1").arg(m_name), true);
    }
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
        if (!make_room()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_clients.insert(socket, {{}, 0, ++m_connections, false});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { socket_read_data(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { socket_disconnect(socket); });
        QTimer::singleShot(silence_ms, Qt::CoarseTimer, socket, [this, socket] {
            const auto entry = m_clients.constFind(socket);
            if (entry != m_clients.cend() && !entry->spoke)
                drop(socket);
        });
    }
}

bool ipc_server_c::make_room()
{
    if (m_clients.size() < connection_limit)
        return true;
    QLocalSocket *silent = nullptr;
    quint64 oldest = std::numeric_limits<quint64>::max();
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
        if (!it->spoke && it->order < oldest) {
            oldest = it->order;
            silent = it.key();
        }
    if (!silent) {
        log_line(
            QStringLiteral("ipc_server_c::new_connect, %1 clients held: a connection refused").arg(connection_limit));
        return false;
    }
    drop(silent);
    return true;
}

void ipc_server_c::drop(QLocalSocket *socket)
{
    socket->disconnect(this);
    socket_disconnect(socket);
    socket->abort();
}

void ipc_server_c::socket_read_data(QLocalSocket *socket)
{
    auto entry = m_clients.find(socket);
    if (entry == m_clients.end())
        return;
    const QByteArray bytes = socket->readAll();
    const qsizetype passed = std::min(entry->skipping, bytes.size());
    entry->skipping -= passed;
    entry->buffer.append(QByteArrayView(bytes).sliced(passed));
    // Frames may arrive joined or split: decode each by the size its command implies, and keep
    // what is not yet whole. Anything unknown drops the buffer; a frame longer than any that is
    // accepted is passed over by the length it announces.
    for (;;) {
        const ipc_decoded result = decode_ipc_frame(entry->buffer);
        if (result.status == ipc_decoded::incomplete) {
            if (entry->buffer.size() > ipc_frame_limit)
                entry->buffer.clear();
            return;
        }
        if (result.status == ipc_decoded::invalid) {
            entry->buffer.clear();
            return;
        }
        if (result.status == ipc_decoded::oversized) {
            log_line(
                QStringLiteral("ipc_server_c::socket_read_data, a frame of %1 bytes was dropped").arg(result.used));
            entry->skipping = std::max<qsizetype>(result.used - entry->buffer.size(), 0);
            entry->buffer.remove(0, result.used);
            if (entry->buffer.isEmpty())
                return;
            continue;
        }
        entry->buffer.remove(0, result.used);
        entry->spoke = true;
        handle(socket, result.decoded);
        entry = m_clients.find(socket);
        if (entry == m_clients.end() || entry->buffer.isEmpty())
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
            log_line(QString::fromLatin1(row.size_mismatch).arg(frame.size).arg(frame.data.size()));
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
    m_clients.remove(socket);
    socket->deleteLater();
}

void ipc_server_c::serve_arrived()
{
    // Each wait takes one connection, through `new_connect`.
    for (bool timed_out = false; !timed_out && m_server->isListening();)
        m_server->waitForNewConnection(0, &timed_out);
    for (QLocalSocket *socket : m_clients.keys())
        if (m_clients.contains(socket))
            socket->waitForReadyRead(0);
}

bool ipc_server_c::wait_for_service(QDeadlineTimer deadline)
{
    for (;;) {
        serve_arrived();
        if (has_socket(device_service_product))
            return true;
        if (deadline.hasExpired() || !m_server->isListening())
            return false;
        // Until a connection comes or a client writes.
        std::vector<int> sources{int(m_server->socketDescriptor())};
        for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
            sources.push_back(int(it.key()->socketDescriptor()));
        platform::wait_readable(sources, std::chrono::milliseconds(deadline.remainingTime()));
    }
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
