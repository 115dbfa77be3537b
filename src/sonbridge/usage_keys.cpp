#include "usage_keys.h"

#include <QDataStream>
#include <QtEndian>
#include <cstring>

namespace {

constexpr int text_field = 300;

/// The UTF-8 of the text up to its first zero byte, cut to 299 bytes; byte 299 stays zero.
void put_text(char *field, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    std::memcpy(field, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), text_field - 1)));
}

} // namespace

QVariantMap media_info_to_map(const KV_SB::media_info &i)
{
    return {{QStringLiteral("album_title"), i.album_title},
            {QStringLiteral("app_name"), i.app_name},
            {QStringLiteral("artist"), i.artist},
            {QStringLiteral("session_id"), i.session_id},
            {QStringLiteral("source_app_id"), i.source_app_id},
            {QStringLiteral("title"), i.title}};
}

QVariantMap playback_properties_to_map(const KV_SB::playback_properties &p)
{
    return {
        {QStringLiteral("auto_repeat_mode"), int(p.auto_repeat_mode)},
        {QStringLiteral("is_channel_down_enabled"), p.is_channel_down_enabled},
        {QStringLiteral("is_channel_up_enabled"), p.is_channel_up_enabled},
        {QStringLiteral("is_fast_forward_enabled"), p.is_fast_forward_enabled},
        {QStringLiteral("is_next_enabled"), p.is_next_enabled},
        {QStringLiteral("is_pause_enabled"), p.is_pause_enabled},
        {QStringLiteral("is_play_enabled"), p.is_play_enabled},
        {QStringLiteral("is_play_pause_toggle_enabled"), p.is_play_pause_toggle_enabled},
        {QStringLiteral("is_playback_position_enabled"), p.is_playback_position_enabled},
        {QStringLiteral("is_playback_rate_enabled"), p.is_playback_rate_enabled},
        {QStringLiteral("is_previous_enabled"), p.is_previous_enabled},
        {QStringLiteral("is_record_enabled"), p.is_record_enabled},
        {QStringLiteral("is_repeat_enabled"), p.is_repeat_enabled},
        {QStringLiteral("is_rewind_enabled"), p.is_rewind_enabled},
        {QStringLiteral("is_shuffle_active"), p.is_shuffle_active},
        {QStringLiteral("is_shuffle_enabled"), p.is_shuffle_enabled},
        {QStringLiteral("is_stop_enabled"), p.is_stop_enabled},
        // The 64-bit times travel as decimal text.
        {QStringLiteral("playback_duration"), QString::number(p.playback_duration)},
        {QStringLiteral("playback_position"), QString::number(p.playback_position)},
        {QStringLiteral("playback_rate"), p.playback_rate},
        {QStringLiteral("playback_status"), int(p.playback_status)},
    };
}

QVariantMap snapshot_to_map(const KV_SB::GsmtcSnapshot &s)
{
    return {{QStringLiteral("aumid"), s.aumid},
            {QStringLiteral("app_name"), s.app_name},
            {QStringLiteral("media_info"), media_info_to_map(s.media_info)},
            {QStringLiteral("playback_properties"), playback_properties_to_map(s.playback_properties)}};
}

QByteArray snapshot_to_bytes(const KV_SB::GsmtcSnapshot &snapshot, int version)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    stream << snapshot_to_map(snapshot);
    return bytes;
}

QByteArray record_bytes(const audio_session_record &r)
{
    QByteArray bytes(audio_session_record_size, '\0');
    put_text(bytes.data(), r.key);
    put_text(bytes.data() + text_field, r.name);
    // Little-endian, unlike the stream around it.
    qToLittleEndian<qint32>(r.volume, bytes.data() + 2 * text_field);
    bytes[2 * text_field + 4] = r.mute ? 1 : 0;
    return bytes;
}

void write_record_list(QDataStream &stream, const QList<audio_session_record> &records)
{
    stream << qint32(records.size());
    for (const audio_session_record &r : records)
        stream << record_bytes(r);
}
