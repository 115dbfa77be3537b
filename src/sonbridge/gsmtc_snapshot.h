#pragma once
// One media session as the helper last reported it.
#include "tools/mediahelper/playback_record.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

namespace KV_SB {

struct media_info {
    QString session_id;
    QString source_app_id;
    QString app_name;
    QString title;
    QString artist;
    QString album_title;
};

/// The same record as the helper's: controls, modes and timeline, times in milliseconds.
using playback_properties = ::playback_record;

struct GsmtcSnapshot {
    QString aumid;
    QString app_name;
    KV_SB::media_info media_info;
    KV_SB::playback_properties playback_properties;
};

/// A session object of the media pipe as a snapshot: members that are missing or of the wrong
/// kind read as empty, false or 0 (a rate as 1).
GsmtcSnapshot parse_session(const QJsonObject &object);

}

Q_DECLARE_METATYPE(KV_SB::GsmtcSnapshot)
