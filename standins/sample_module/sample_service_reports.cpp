#include "sample_service_reports.h"

#include "shared/ipc_commands.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QDataStream>
#include <utility>

namespace {

constexpr u16 temperature_plugin = 5;
constexpr int temperature_refresh_ms = 1000;
const QString temperature_key = QStringLiteral("FROM_IPC_CPU_Temperature");
const QString no_reading = QStringLiteral("\u2013");

/// "48000 Hz, 24 bit" from a format report, for an endpoint whose name holds `device`; empty for
/// another endpoint.
QString format_text(const QByteArray &payload, const QString &device)
{
    QDataStream in(payload);
    QString name;
    qint32 rate = 0;
    qint16 bits = 0;
    in >> name >> rate >> bits;
    if (in.status() != QDataStream::Ok || !device.contains(name, Qt::CaseInsensitive) || name.isEmpty())
        return {};
    return QStringLiteral("%1 Hz, %2 bit").arg(rate).arg(bits);
}

} // namespace

sample_service_reports_c::sample_service_reports_c(QString device_name, bool headset, std::function<void()> refresh)
    : m_name(std::move(device_name)), m_headset(headset), m_refresh(std::move(refresh))
{
    m_temperature_timer.setInterval(temperature_refresh_ms);
    QObject::connect(&m_temperature_timer, &QTimer::timeout, [this] { m_refresh(); });
}

void sample_service_reports_c::send(u16 command, u16 argument, const QByteArray &data)
{
    if (auto *service = kernel_part<ipc_server_owner_i>())
        service->send(argument, command, data);
}

void sample_service_reports_c::start()
{
    m_reporting = true;
    send(IPC_CMD_CPU_TEMPERATURE, 1);
    if (m_headset)
        send(IPC_READ_HIGH_BAND_WIDTH, 0, make_payload(m_name));
    m_temperature_timer.start();
}

void sample_service_reports_c::stop()
{
    if (!std::exchange(m_reporting, false))
        return;
    send(IPC_CMD_CPU_TEMPERATURE, 0);
    m_temperature_timer.stop();
}

void sample_service_reports_c::take_format(u32 msg_id, const QByteArray &payload)
{
    const QString text = format_text(payload, m_name);
    if (text.isEmpty() || !m_headset)
        return;
    (msg_id == MSG_HIGH_BAND_AUDIO_DATA ? m_playback_format : m_microphone_format) = text;
    m_refresh();
}

QStringList sample_service_reports_c::rows() const
{
    QByteArray temperature;
    plugin_i *plugins = service<plugin_mgr_i>() ? service<plugin_mgr_i>()->plugin(temperature_plugin) : nullptr;
    qint32 degrees = -1;
    if (plugins && plugins->get(temperature_key, temperature))
        QDataStream(temperature) >> degrees;
    QStringList rows{degrees < 0 ? QStringLiteral("CPU temperature: %1").arg(no_reading)
                                 : QStringLiteral("CPU temperature: %1 \u00b0C").arg(degrees)};
    if (m_headset)
        rows << QStringLiteral("Playback: %1").arg(m_playback_format.isEmpty() ? no_reading : m_playback_format)
             << QStringLiteral("Microphone: %1").arg(m_microphone_format.isEmpty() ? no_reading : m_microphone_format);
    return rows;
}
