#pragma once
// One media session as the helper last reported it.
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

struct playback_properties {
    bool is_channel_down_enabled = false;
    bool is_channel_up_enabled = false;
    bool is_fast_forward_enabled = false;
    bool is_next_enabled = false;
    bool is_pause_enabled = false;
    bool is_playback_position_enabled = false;
    bool is_playback_rate_enabled = false;
    bool is_play_enabled = false;
    bool is_play_pause_toggle_enabled = false;
    bool is_previous_enabled = false;
    bool is_record_enabled = false;
    bool is_repeat_enabled = false;
    bool is_rewind_enabled = false;
    bool is_shuffle_enabled = false;
    bool is_stop_enabled = false;
    bool is_shuffle_active = false;
    qint32 auto_repeat_mode = 0;
    double playback_rate = 1.0;
    qint32 playback_status = 0;
    qint64 playback_position = 0; ///< milliseconds
    qint64 playback_duration = 0; ///< milliseconds
};

struct GsmtcSnapshot {
    QString aumid;
    QString app_name;
    KV_SB::media_info media_info;
    KV_SB::playback_properties playback_properties;
};

}

Q_DECLARE_METATYPE(KV_SB::GsmtcSnapshot)
