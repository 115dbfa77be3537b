#pragma once
// The byte layouts of the usage keys: the snapshot bytes and the list of session records.
#include "gsmtc_snapshot.h"

#include <QByteArray>
#include <QMap>
#include <QVariantMap>

/// The size of one record of a session list.
inline constexpr int audio_session_record_size = 605;

struct audio_session_record {
    QString key;
    QString name;
    qint32 volume = -1; ///< percent, or -1 when unknown
    bool mute = false;
};

QVariantMap media_info_to_map(const KV_SB::media_info &info);
QVariantMap playback_properties_to_map(const KV_SB::playback_properties &properties);
QVariantMap snapshot_to_map(const KV_SB::GsmtcSnapshot &snapshot);
/// The map, written by a data stream of that version.
QByteArray snapshot_to_bytes(const KV_SB::GsmtcSnapshot &snapshot, int version);

/// The 605 bytes of one record.
QByteArray record_bytes(const audio_session_record &record);
/// The count, then each record as a byte array, in ascending order of their keys.
void write_record_list(QDataStream &stream, const QList<audio_session_record> &records);
