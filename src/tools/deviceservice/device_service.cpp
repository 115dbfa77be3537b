#include "tools/deviceservice/device_service.h"

#include "shared/ipc_commands.h"
#include "shared/local_server.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "tools/deviceservice/audio_function_helper.h"
#include "tools/deviceservice/cpu_function_helper.h"
#include "tools/deviceservice/mouse_hooker.h"

#include <QCoreApplication>
#include <QLocalSocket>

#include "platform/socket_peer.h"

namespace {

/// The exit code when the main program can't be reached, or is not the user's own.
constexpr int exit_unreachable = 1;

} // namespace

device_service_c::device_service_c()
{
    m_sound_thread.setObjectName(QStringLiteral("sound"));
    m_audio = new audio_function_helper_c(this);
    m_audio->moveToThread(&m_sound_thread);
    connect(&m_sound_thread, &QThread::finished, m_audio, &QObject::deleteLater);
    m_sound_thread.start();
    on_sound_thread([](audio_function_helper_c *audio) { audio->connect_to_sound_server(); });
    m_hooker = std::make_unique<mouse_hooker_c>(this);
    m_cpu = std::make_unique<cpu_function_helper_c>(this);
    // From the event loop, so that a failed connection can end it.
    QMetaObject::invokeMethod(this, &device_service_c::connect_to_server, Qt::QueuedConnection);
}

device_service_c::~device_service_c()
{
    // The sound thread ends once the call it is in returns, which waits for the sound server no
    // longer, and deletes the helper as it ends.
    m_audio->stop_waiting();
    m_sound_thread.quit();
    m_sound_thread.wait();
    m_hooker.reset();
    m_cpu.reset();
    if (m_socket) {
        m_socket->disconnect(this);
        delete m_socket;
    }
}

void device_service_c::connect_to_server()
{
    log_line(QStringLiteral("dev service Ready to connect."), true);
    m_socket = new QLocalSocket(this);
    // Queued: a connection that is refused is closed once the socket has finished connecting;
    // closed from within its signal, its descriptor would be closed twice, the second time
    // perhaps as another thread's new one.
    connect(m_socket, &QLocalSocket::connected, this, &device_service_c::socket_connected, Qt::QueuedConnection);
    connect(m_socket, &QLocalSocket::readyRead, this, &device_service_c::socket_read_data);
    connect(m_socket, &QLocalSocket::disconnected, this, &device_service_c::socket_disconnected);
    connect(m_socket, &QLocalSocket::bytesWritten, this, &device_service_c::bytesWritten);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &device_service_c::socket_failed);
    const QString name = published_server_name();
    log_line(QStringLiteral("Try to connect orvex LocalServer : ") + name, true);
    m_socket->connectToServer(local_socket_path(name), QIODevice::ReadWrite);
}

void device_service_c::socket_connected()
{
    // The mouse records go to the user's own main program alone.
    if (!platform::own_user_socket_peer(int(m_socket->socketDescriptor()))) {
        log_line(QStringLiteral("dev service: the local server belongs to another user"), true);
        m_socket->disconnect(this);
        m_socket->abort();
        QCoreApplication::exit(exit_unreachable);
        return;
    }
    m_was_connected = true;
    log_line(QStringLiteral("dev service socket_connected"), true);
    m_socket->write(service_frame::hello());
    m_socket->flush();
}

void device_service_c::socket_disconnected()
{
    log_line(QStringLiteral("dev service socket_disconnected"), true);
    QCoreApplication::quit();
}

void device_service_c::socket_failed()
{
    // After a connection its end is `socket_disconnected`'s.
    if (m_was_connected)
        return;
    log_line(QStringLiteral("dev service can't connect: %1").arg(m_socket->errorString()), true);
    m_socket->disconnect(this);
    QCoreApplication::exit(exit_unreachable);
}

void device_service_c::socket_read_data()
{
    const QList<service_frame::device_service_command> commands = m_reader.take(m_socket->readAll());
    if (m_reader.discarded())
        log_line(QStringLiteral("dev service socket_read_data, a frame above the size limit was dropped"));
    for (const service_frame::device_service_command &command : commands) {
        dispatch(command);
        if (m_quitting)
            break;
    }
}

void device_service_c::dispatch(const service_frame::device_service_command &command)
{
    log_line(QStringLiteral("dev service socket_read_data, cmd = %1").arg(command.id));
    switch (command.id) {
    case IPC_CMD_SERVICE_QUIT:
        log_line(QStringLiteral("dev service socket_disconnected"), true);
        m_quitting = true;
        m_socket->disconnect(this);
        QCoreApplication::quit();
        break;
    case IPC_SET_HIGH_BAND_WIDTH_MIC:
        log_line(QStringLiteral("IPC_SET_HIGH_BAND_WIDTH_MIC"));
        on_sound_thread(
            [payload = command.payload](audio_function_helper_c *audio) { audio->set_high_band_width_mic(payload); });
        break;
    case IPC_SET_HIGH_BAND_WIDTH_AUDIO:
        log_line(QStringLiteral("IPC_SET_HIGH_BAND_WIDTH_AUDIO"));
        on_sound_thread(
            [payload = command.payload](audio_function_helper_c *audio) { audio->set_high_band_width_audio(payload); });
        break;
    case IPC_READ_HIGH_BAND_WIDTH:
        log_line(QStringLiteral("IPC_READ_HIGH_BAND_WIDTH"));
        on_sound_thread(
            [payload = command.payload](audio_function_helper_c *audio) { audio->report_high_band_width(payload); });
        break;
    case IPC_READ_HIGH_BAND_WIDTH_MIC:
        log_line(QStringLiteral("IPC_READ_HIGH_BAND_WIDTH_MIC"));
        on_sound_thread([payload = command.payload](audio_function_helper_c *audio) {
            audio->report_high_band_width_mic(payload);
        });
        break;
    case IPC_READ_HIGH_BAND_WIDTH_AUDIO:
        log_line(QStringLiteral("IPC_READ_HIGH_BAND_WIDTH_AUDIO"));
        on_sound_thread([payload = command.payload](audio_function_helper_c *audio) {
            audio->report_high_band_width_audio(payload);
        });
        break;
    case IPC_CMD_CPU_TEMPERATURE:
        m_cpu->set_running(command.argument == 1);
        break;
    default:
        break;
    }
}

void device_service_c::on_sound_thread(std::function<void(audio_function_helper_c *)> work)
{
    QMetaObject::invokeMethod(
        m_audio, [audio = m_audio, work = std::move(work)] { work(audio); }, Qt::QueuedConnection);
}

bool device_service_c::connected() const
{
    return m_socket && !m_quitting && m_socket->state() == QLocalSocket::ConnectedState;
}

bool device_service_c::send_frame(outbox_c::kind kind, QByteArray frame)
{
    if (!connected())
        return false;
    const bool pushed = m_outbox.push(kind, std::move(frame));
    write_waiting();
    return pushed;
}

void device_service_c::write_waiting()
{
    // A flush may report written bytes at once, which comes back here.
    if (m_writing)
        return;
    m_writing = true;
    while (connected() && m_socket->bytesToWrite() == 0) {
        std::optional<QByteArray> frame = m_outbox.take();
        if (!frame)
            break;
        m_socket->write(*frame);
        m_socket->flush();
    }
    m_writing = false;
}

void device_service_c::bytesWritten(qint64)
{
    if (!m_outbox.empty() && m_socket->bytesToWrite() == 0)
        log_line(QStringLiteral("bytesWritten send"));
    write_waiting();
}

void device_service_c::send_cpu_temperature(int degrees)
{
    send_frame(outbox_c::kind::temperature, service_frame::cpu_temperature(degrees));
}

void device_service_c::send_high_band_width_audio_data(const QByteArray &payload)
{
    if (!connected())
        return;
    log_line(QStringLiteral("send_high_band_width_audio_data SIZE:%1").arg(quint16(payload.size())));
    const bool at_once = m_outbox.empty() && m_socket->bytesToWrite() == 0;
    send_frame(outbox_c::kind::format, service_frame::format_report(IPC_KVDS_HIGH_BAND_AUDIO_DATA, payload));
    log_line(at_once ? QStringLiteral("send_high_band_width_audio_data Sending")
                     : QStringLiteral("send_high_band_width_audio_data Sending new"));
    log_line(QStringLiteral("enqueue high_band_width_audio_data"), true);
}

void device_service_c::send_high_band_width_mic_data(const QByteArray &payload)
{
    if (!connected())
        return;
    const bool at_once = m_outbox.empty() && m_socket->bytesToWrite() == 0;
    send_frame(outbox_c::kind::format, service_frame::format_report(IPC_KVDS_HIGH_BAND_MIC_DATA, payload));
    log_line(at_once ? QStringLiteral("send_high_band_width_mic_data Sending")
                     : QStringLiteral("send_high_band_width_mic_data Sending new"));
    log_line(QStringLiteral("enqueue high_band_width_mic_data"), true);
}

void device_service_c::send_input_record(const QByteArray &record)
{
    const bool wheel = !record.isEmpty() && record[0] == char(service_frame::mouse_record::wheel);
    send_frame(wheel ? outbox_c::kind::wheel : outbox_c::kind::button, service_frame::input_record(record));
}
