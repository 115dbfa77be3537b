#include "usage_keys.h"

#include <QDataStream>
#include <QIODevice>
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
    QVariantMap map{
        {QStringLiteral("auto_repeat_mode"), int(p.auto_repeat_mode)},
        // The 64-bit times travel as decimal text.
        {QStringLiteral("playback_duration"), QString::number(p.playback_duration)},
        {QStringLiteral("playback_position"), QString::number(p.playback_position)},
        {QStringLiteral("playback_rate"), p.playback_rate},
        {QStringLiteral("playback_status"), int(p.playback_status)},
    };
    for (const auto &[name, member] : playback_flags)
        map.insert(QString::fromLatin1(name.data(), qsizetype(name.size())), p.*member);
    return map;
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
