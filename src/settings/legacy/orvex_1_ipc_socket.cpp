#include "settings/legacy/orvex_1_ipc_socket.h"

#include "platform/shared_segments.h"
#include "platform/socket_peer.h"
#include "settings/legacy/monitor_frame.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSharedMemory>

namespace {

/// The project id with which Qt makes a segment's system key from its key file.
constexpr int segment_project_id = 'Q';
constexpr int write_attempts = 3;

} // namespace

orvex_1_ipc_socket_c::orvex_1_ipc_socket_c(orvex_kernel_i *kernel, QObject *parent) : QObject(parent), m_kernel(kernel)
{
    setObjectName(QStringLiteral("orvex_1_ipc_socket_c"));
    qRegisterMetaType<IPC_Command_Info>("orvex_1_ipc_socket_c::IPC_Command_Info");
    connect(&m_socket, &QLocalSocket::connected, this, &orvex_1_ipc_socket_c::socket_connected);
    connect(&m_socket, &QLocalSocket::readyRead, this, &orvex_1_ipc_socket_c::socket_read_data);
    connect(&m_socket, &QLocalSocket::disconnected, this, &orvex_1_ipc_socket_c::socket_disconnected);

    m_request_timer = new QTimer(this);
    m_request_timer->setSingleShot(true);
    connect(m_request_timer, &QTimer::timeout, this, &orvex_1_ipc_socket_c::request_timed_out);
    m_send_pace = new QTimer(this);
    m_send_pace->setSingleShot(true);
    // Never sooner than the interval: a coarse timer may fire a little early.
    m_send_pace->setTimerType(Qt::PreciseTimer);
    connect(m_send_pace, &QTimer::timeout, this, &orvex_1_ipc_socket_c::send_next);

    subscribe_messages(this, {MSG_MIGRATION_REQUEST, MSG_DRAVEL_SHIFT});

    m_reconnect_timer = new QTimer(this);
    m_reconnect_timer->setInterval(reconnect_interval_ms);
    connect(m_reconnect_timer, &QTimer::timeout, this, &orvex_1_ipc_socket_c::connect_to_monitor);
    m_reconnect_timer->start();
}

orvex_1_ipc_socket_c::~orvex_1_ipc_socket_c()
{
    disconnect(&m_socket, &QLocalSocket::disconnected, this, &orvex_1_ipc_socket_c::socket_disconnected);
    unsubscribe_messages(this);
    if (m_kernel && m_module_listeners)
        m_module_listeners->remove_listener(this);
    m_socket.abort();
}

namespace {

/// The bytes as the log may hold them: printable ASCII as it is, anything else as \xNN.
QString printable(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        const auto code = uchar(byte);
        if (code >= 0x20 && code < 0x7f && code != '\\')
            text += QChar(code);
        else
            text += QStringLiteral("\\x%1").arg(code, 2, 16, QChar(u'0'));
    }
    return text;
}

} // namespace

void *orvex_1_ipc_socket_c::query_interface(const iid &asked)
{
    return answer_query<listener_i, device_connection_listener_i, msg_observer_i>(this, asked);
}

void orvex_1_ipc_socket_c::on_listener_mgr_destroyed(listener_mgr_i *mgr)
{
    if (mgr == m_module_listeners)
        m_module_listeners = nullptr;
}

QString orvex_1_ipc_socket_c::monitor_settings_path()
{
    return find_file(data_root_dir() + QStringLiteral("ZORVIK/ORVEX/Setting/"), QStringLiteral("monitor.ini"));
}

void orvex_1_ipc_socket_c::connect_to_monitor()
{
    const QString path = monitor_settings_path();
    if (!QFileInfo::exists(path))
        return;
    m_server_name =
        settings_file(path).value(QStringLiteral("local_server_name"), QStringLiteral("OrvexMonitor")).toString();
    // The name is one name in the user's runtime folder, as every socket of the suite's.
    if (m_server_name.isEmpty() || m_server_name.contains(u'/'))
        return;
    // An attempt that has not got through by the next tick starts over; none blocks the thread.
    if (m_socket.state() != QLocalSocket::UnconnectedState)
        m_socket.abort();
    m_socket.connectToServer(local_socket_path(m_server_name), QIODevice::ReadWrite);
}

void orvex_1_ipc_socket_c::socket_connected()
{
    // Device removals and layer shifts go to the user's own monitor alone.
    if (!platform::own_user_socket_peer(int(m_socket.socketDescriptor()))) {
        log_line(QStringLiteral("Orvex1 monitor link: the listener belongs to another user, refused"), true);
        m_socket.abort();
        return;
    }
    m_connected = true;
    m_reconnect_timer->stop();
    m_received.clear();
    if (!m_module_listeners)
        if ((m_module_listeners = query<listener_mgr_i>(service<module_mgr_i>())))
            m_module_listeners->add_listener(this);
    post_message(MSG_LEGACY_MONITOR_CONNECTION, make_payload(qint8(1)));
}

void orvex_1_ipc_socket_c::socket_disconnected()
{
    if (!m_connected)
        return;
    m_connected = false;
    m_received.clear();
    post_message(MSG_LEGACY_MONITOR_CONNECTION, make_payload(qint8(0)));
    m_reconnect_timer->start();
}

void orvex_1_ipc_socket_c::socket_read_data()
{
    m_received += m_socket.readAll();
    // Every whole frame that has arrived is handled; a partial one waits for its rest.
    while (m_connected) {
        const monitor_frame_decoded frame = decode_monitor_frame(m_received);
        if (frame.status == monitor_frame_decoded::incomplete)
            return;
        if (frame.status == monitor_frame_decoded::invalid) {
            log_line(
                QStringLiteral("Orvex1 sent a frame longer than %1 bytes, connection dropped").arg(monitor_frame_limit),
                true);
            m_received.clear();
            m_socket.abort();
            return;
        }
        m_received.remove(0, frame.used);
        if (!m_kernel)
            continue;
        const QString key = QString::fromUtf8(frame.key);
        auto segment = share_memory_key_pool_c::adopt_share_memory_key(key);
        QByteArray data;
        if (segment) {
            // Any process may name a segment: only the user's own, of a sensible size, is read.
            const auto found = platform::find_shared_segment(QFile::encodeName(segment->nativeKey()).toStdString(),
                                                             segment_project_id);
            if (found && (!found->own_user || found->size > std::size_t(reply_limit))) {
                log_line(QStringLiteral("Read data from Orvex1 refused, key : %1").arg(printable(frame.key)), true);
                continue;
            }
            if (found)
                data = *read_shared_memory(segment.get());
        }
        if (data.isEmpty()) {
            log_line(QStringLiteral("Read data from Orvex1, but data size is 0!!"));
            continue;
        }
        handle_reply(frame.command, data);
    }
}

void orvex_1_ipc_socket_c::customEvent(QEvent *event)
{
    if (event->type() != event_send)
        return;
    QVariant payload = static_cast<custom_event_c *>(event)->payload();
    if (payload.metaType() != QMetaType::fromType<IPC_Command_Info>() &&
        !payload.convert(QMetaType::fromType<IPC_Command_Info>()))
        return;
    const auto info = payload.value<IPC_Command_Info>();
    send_to_monitor(info.command, info.share_memory_key);
}

void orvex_1_ipc_socket_c::send_to_monitor(u32 command, const QString &share_memory_key)
{
    if (share_memory_key.toUtf8().size() > monitor_key_size) {
        log_line(QStringLiteral("Send to Orvex1's share_memory_key too long, key : %1").arg(share_memory_key), true);
        return;
    }
    m_outgoing.enqueue({command, share_memory_key});
    if (!m_send_pace->isActive())
        send_next();
}

void orvex_1_ipc_socket_c::send_next()
{
    if (m_outgoing.isEmpty())
        return;
    write_frame(m_outgoing.dequeue());
    m_send_pace->start(send_interval_ms);
}

void orvex_1_ipc_socket_c::write_frame(const IPC_Command_Info &info)
{
    const QByteArray frame = encode_monitor_frame(info.command, info.share_memory_key.toUtf8());
    if (m_socket.state() != QLocalSocket::ConnectedState || m_socket.write(frame) != frame.size()) {
        log_line(QStringLiteral("Send data to Orvex 1 failed!"), true);
        return;
    }
    m_socket.flush();
}

bool orvex_1_ipc_socket_c::send_request(u32 command, const QByteArray &payload, bool at_once)
{
    QBuffer buffer;
    buffer.setData(payload);
    QSharedMemory *segment = nullptr;
    // Another process may take a free key between its probe and the write: the next key is tried.
    for (int attempt = 0; attempt < write_attempts && !segment; ++attempt) {
        segment = m_key_pool.create_share_memory_key(request_prefix);
        if (!segment)
            return false;
        // An empty payload gets no segment, and its frame still goes out.
        if (!write_shared_memory(segment, &buffer) && !payload.isEmpty())
            segment = nullptr;
    }
    if (!segment)
        return false;
    const QString key = segment->key();
    if (at_once)
        send_to_monitor(command, key);
    else
        post_custom_event_value(this, event_send, QVariant::fromValue(IPC_Command_Info{command, key}));
    return true;
}
