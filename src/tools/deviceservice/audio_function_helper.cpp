#include "tools/deviceservice/audio_function_helper.h"

#include "shared/custom_event.h"
#include "shared/log.h"
#include "tools/deviceservice/device_service.h"
#include "tools/deviceservice/service_frames.h"

#include <QVariant>

namespace {

constexpr int CE_HIGH_BAND_WIDTH_CHANGE = 1000;
/// Wider formats of a change are not reported.
constexpr quint16 widest_reported_bits = 24;
/// The bytes that an extensible format description adds to the plain one.
constexpr int extensible_format_extra = 22;

using platform::endpoint_flow;

/// The texts of one direction.
struct flow_lines {
    const char *read_empty_name; ///< null: no line
    const char *read_no_server;
    const char *read_no_list;
    const char *read_found;
    const char *read_not_found;
    const char *set_no_server;
    const char *set_empty_name;
    const char *set_no_list;
    const char *set_found;
    const char *set_not_found;
    const char *set_fail;
    const char *set_success;
    const char *set_unanswered;
    const char *late_changed;
    const char *late_unchanged;
    const char *late_restored;
    const char *late_lost;
};

constexpr flow_lines render_lines = {
    nullptr,
    "read_high_band_width_audio: fail , m_immdev_enumerator empty!",
    "read_high_band_width_audio: failed at EnumAudioEndpoints : %1",
    "read_high_band_width_audio,Found target device : %1 , %2",
    "read_high_band_width_audio,Not Found target device : %1",
    "set_high_band_width_audio: fail , m_immdev_enumerator empty!",
    "set_high_band_width_audio: fail , device name empty!",
    "set_high_band_width_audio: failed at EnumAudioEndpoints : %1",
    "set_high_band_width_audio: Found target device:%1,%2",
    "set_high_band_width_audio: Not Found target device : %1",
    "set_high_band_width_audio: %1 Set the property value fail!",
    "set_high_band_width_audio: %1 Set commit success!",
    "set_high_band_width_audio: %1 the sound server did not answer in time, the device is looked at once it answers",
    "set_high_band_width_audio: %1 the late set was carried out: %2 Hz, %3 bits",
    "set_high_band_width_audio: %1 the late set was not carried out, the device runs as before: %2 Hz, %3 bits",
    "set_high_band_width_audio: %1 was gone after the late set, loaded again as before: %2 Hz, %3 bits",
    "set_high_band_width_audio: %1 was gone after the late set and could not be loaded again as before: %2 Hz, %3 bits",
};

constexpr flow_lines capture_lines = {
    "read_high_band_width_mic: fail , device name empty!",
    "read_high_band_width_mic: fail , m_immdev_enumerator empty!",
    "read_high_band_width_mic: failed at EnumAudioEndpoints : %1",
    "read_high_band_width_mic: Found target device : %1 , %2",
    "read_high_band_width_mic: Not Found target device : %1",
    "set_high_band_width_mic: fail , m_immdev_enumerator empty!",
    "set_high_band_width_mic: fail , device name empty!",
    "set_high_band_width_mic: failed at EnumAudioEndpoints : %1",
    "set_high_band_width_mic: Found target device : %1 , %2",
    "set_high_band_width_mic: Not Found target device : %1",
    "set_high_band_width_mic: %1 Set the property value fail!",
    "set_high_band_width_mic: %1 Set commit success!",
    "set_high_band_width_mic: %1 the sound server did not answer in time, the device is looked at once it answers",
    "set_high_band_width_mic: %1 the late set was carried out: %2 Hz, %3 bits",
    "set_high_band_width_mic: %1 the late set was not carried out, the device runs as before: %2 Hz, %3 bits",
    "set_high_band_width_mic: %1 was gone after the late set, loaded again as before: %2 Hz, %3 bits",
    "set_high_band_width_mic: %1 was gone after the late set and could not be loaded again as before: %2 Hz, %3 bits",
};

const flow_lines &lines_of(endpoint_flow flow)
{
    return flow == endpoint_flow::render ? render_lines : capture_lines;
}

QString text(const char *line)
{
    return QLatin1String(line);
}

QString name_of(const platform::sound_endpoint &endpoint)
{
    return QString::fromStdString(endpoint.name);
}

QVariant to_variant(const platform::sound_endpoint &endpoint)
{
    return QVariantList{QString::fromStdString(endpoint.name), int(endpoint.flow), endpoint.rate, int(endpoint.bits),
                        int(endpoint.channels)};
}

platform::sound_endpoint from_variant(const QVariant &value)
{
    const QVariantList fields = value.toList();
    platform::sound_endpoint endpoint;
    if (fields.size() != 5)
        return endpoint;
    endpoint.name = fields[0].toString().toStdString();
    endpoint.flow = endpoint_flow(fields[1].toInt());
    endpoint.rate = fields[2].toUInt();
    endpoint.bits = quint16(fields[3].toInt());
    endpoint.channels = quint8(fields[4].toInt());
    return endpoint;
}

const char *late_line(const flow_lines &lines, platform::late_change what)
{
    switch (what) {
    case platform::late_change::changed:
        return lines.late_changed;
    case platform::late_change::unchanged:
        return lines.late_unchanged;
    case platform::late_change::restored:
        return lines.late_restored;
    case platform::late_change::lost:
        break;
    }
    return lines.late_lost;
}

} // namespace

audio_function_helper_c::audio_function_helper_c(device_service_c *window, std::chrono::milliseconds answer_limit)
    : m_window(window), m_answer_limit(answer_limit)
{}

void audio_function_helper_c::connect_to_sound_server()
{
    // Listening lasts as long as the service.
    auto formats = platform::endpoint_formats_i::connect(
        "Kelvane Device Service",
        [this](const auto &endpoint) {
            log_line(QStringLiteral("notification_client_c::OnPropertyValueChanged: %1 ")
                         .arg(QString::fromStdString(endpoint.id)));
            post_custom_event_value(this, CE_HIGH_BAND_WIDTH_CHANGE, to_variant(endpoint));
        },
        [this] {
            log_line(QStringLiteral("dev service listener failed at CoCreateInstance"), true);
            // No sound server to ask: from now on every read and set says so.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::lock_guard guard(m_formats_lock);
                    m_formats.reset();
                },
                Qt::QueuedConnection);
        },
        [](const platform::sound_endpoint &endpoint, platform::late_change what) {
            // A report of a new format, where there is one, follows from the change itself.
            log_line(text(late_line(lines_of(endpoint.flow), what))
                         .arg(name_of(endpoint))
                         .arg(endpoint.rate)
                         .arg(endpoint.bits));
        },
        m_answer_limit);
    std::lock_guard guard(m_formats_lock);
    m_formats = std::move(formats);
    if (m_stopped)
        m_formats->stop_waiting();
}

void audio_function_helper_c::stop_waiting()
{
    std::lock_guard guard(m_formats_lock);
    m_stopped = true;
    if (m_formats)
        m_formats->stop_waiting();
}

audio_function_helper_c::~audio_function_helper_c() = default;

QString audio_function_helper_c::short_name(const QString &name)
{
    const qsizetype open = name.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : name.indexOf(u')', open + 1);
    return close < 0 ? name : name.mid(open + 1, close - open - 1);
}

void audio_function_helper_c::customEvent(QEvent *event)
{
    if (event->type() != QEvent::Type(CE_HIGH_BAND_WIDTH_CHANGE))
        return;
    log_line(QStringLiteral("listen CE_HIGH_BAND_WIDTH_CHANGE"));
    listen_high_band_width_change(from_variant(static_cast<custom_event_c *>(event)->payload()));
}

void audio_function_helper_c::listen_high_band_width_change(const platform::sound_endpoint &endpoint)
{
    const QString name = short_name(name_of(endpoint));
    log_line(QStringLiteral("listen_high_band_width_change:device_name: %1 ,Dataflow: %2")
                 .arg(name)
                 .arg(int(endpoint.flow)));
    log_line(QStringLiteral("listen_high_band_width_change; hz: %1 ,bits: %2").arg(endpoint.rate).arg(endpoint.bits));
    if (endpoint.bits > widest_reported_bits || !m_window)
        return;
    for (const endpoint_format_entry &known : std::as_const(m_known))
        if (known.name == name && known.flow == endpoint.flow && known.rate == endpoint.rate &&
            known.bits == endpoint.bits)
            return;
    send(endpoint.flow, service_frame::endpoint_format_payload(name, qint32(endpoint.rate), qint16(endpoint.bits)));
    remember_format(name, endpoint.rate, endpoint.bits, endpoint.flow);
}

QByteArray audio_function_helper_c::read_high_band_width(endpoint_flow flow, const QByteArray &payload)
{
    const flow_lines &lines = lines_of(flow);
    const QString wanted = service_frame::read_device_name(payload).value_or(QString());
    if (wanted.isEmpty()) {
        if (lines.read_empty_name)
            log_line(text(lines.read_empty_name));
        return {};
    }
    if (!m_formats) {
        log_line(text(lines.read_no_server));
        return {};
    }
    const auto endpoints = m_formats->endpoints(flow);
    if (!endpoints) {
        log_line(text(lines.read_no_list).arg(wanted));
        return {};
    }
    for (const platform::sound_endpoint &endpoint : *endpoints) {
        const QString name = name_of(endpoint);
        if (!name.contains(wanted, Qt::CaseInsensitive))
            continue;
        log_line(text(lines.read_found).arg(name, wanted));
        remember_format(wanted, endpoint.rate, endpoint.bits, flow);
        return service_frame::endpoint_format_payload(wanted, qint32(endpoint.rate), qint16(endpoint.bits));
    }
    log_line(text(lines.read_not_found).arg(wanted));
    return {};
}

void audio_function_helper_c::set_high_band_width(endpoint_flow flow, const QByteArray &payload)
{
    const flow_lines &lines = lines_of(flow);
    if (!m_formats) {
        log_line(text(lines.set_no_server));
        return;
    }
    const auto format = service_frame::read_endpoint_format(payload);
    if (!format) {
        log_line(text(lines.set_fail).arg(QString()));
        return;
    }
    if (format->name.isEmpty()) {
        log_line(text(lines.set_empty_name));
        return;
    }
    const auto endpoints = m_formats->endpoints(flow);
    if (!endpoints) {
        log_line(text(lines.set_no_list).arg(format->name));
        return;
    }
    for (const platform::sound_endpoint &endpoint : *endpoints) {
        const QString name = name_of(endpoint);
        if (!name.contains(format->name, Qt::CaseInsensitive))
            continue;
        log_line(text(lines.set_found).arg(name, format->name));
        // Two channels for an output, one for an input.
        const quint8 channels = flow == endpoint_flow::render ? 2 : 1;
        const quint32 frame_bits = quint32(channels) * quint32(quint16(format->bits));
        log_line(QStringLiteral("deviceFormatProperties->nSamplesPerSec: %1").arg(format->rate));
        log_line(
            QStringLiteral("deviceFormatProperties->nAvgBytesPerSec: %1").arg(frame_bits * quint32(format->rate) / 8));
        log_line(QStringLiteral("deviceFormatProperties->nBlockAlign: %1").arg(quint16(frame_bits / 8)));
        log_line(QStringLiteral("deviceFormatProperties->wBitsPerSample: %1").arg(format->bits));
        log_line(QStringLiteral("deviceFormatProperties->cbSize: %1").arg(extensible_format_extra));
        const platform::format_change result =
            format->rate <= 0 || format->bits <= 0
                ? platform::format_change::unsupported
                : m_formats->set_format(endpoint, quint32(format->rate), quint16(format->bits), channels);
        if (result != platform::format_change::changed) {
            log_line(text(lines.set_fail).arg(format->name));
            if (result == platform::format_change::unanswered)
                log_line(text(lines.set_unanswered).arg(format->name));
            return;
        }
        log_line(text(lines.set_success).arg(format->name));
        remember_format(format->name, quint32(format->rate), quint16(format->bits), flow);
        return;
    }
    log_line(text(lines.set_not_found).arg(format->name));
}

void audio_function_helper_c::remember_format(const QString &name, quint32 rate, quint16 bits, endpoint_flow flow)
{
    for (endpoint_format_entry &known : m_known) {
        if (known.name == name && known.flow == flow) {
            known.rate = rate;
            known.bits = bits;
            return;
        }
    }
    m_known.append({name, rate, bits, flow});
}

void audio_function_helper_c::send(endpoint_flow flow, const QByteArray &payload)
{
    // Written on the service's thread, in the order the reports were made.
    QMetaObject::invokeMethod(
        m_window,
        [window = m_window, flow, payload] {
            if (flow == endpoint_flow::render)
                window->send_high_band_width_audio_data(payload);
            else
                window->send_high_band_width_mic_data(payload);
        },
        Qt::QueuedConnection);
}

void audio_function_helper_c::report_high_band_width(const QByteArray &payload)
{
    report_high_band_width_audio(payload);
    report_high_band_width_mic(payload);
}

void audio_function_helper_c::report_high_band_width_audio(const QByteArray &payload)
{
    send(endpoint_flow::render, read_high_band_width(endpoint_flow::render, payload));
}

void audio_function_helper_c::report_high_band_width_mic(const QByteArray &payload)
{
    send(endpoint_flow::capture, read_high_band_width(endpoint_flow::capture, payload));
}

void audio_function_helper_c::set_high_band_width_audio(const QByteArray &payload)
{
    set_high_band_width(endpoint_flow::render, payload);
}

void audio_function_helper_c::set_high_band_width_mic(const QByteArray &payload)
{
    set_high_band_width(endpoint_flow::capture, payload);
}
