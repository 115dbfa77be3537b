#pragma once
// The usage keys of the system-media plug-in. The prefixes are followed directly by a session key.
#include <QString>

namespace KV_SB {

inline const QString AVAILABLE = QStringLiteral("Available");
inline const QString VERSION = QStringLiteral("Version");
inline const QString IS_BUILD_IN = QStringLiteral("IsBuildIn");

inline const QString AUDIO_SESSION_LIST = QStringLiteral("AUDIO_SESSION_LIST");
inline const QString AUDIO_SESSION_ICON = QStringLiteral("AUDIO_SESSION_ICON_");
inline const QString AUDIO_SESSION_VOL = QStringLiteral("AUDIO_SESSION_VOL_");
inline const QString AUDIO_SESSION_MUTE = QStringLiteral("AUDIO_SESSION_MUTE_");
inline const QString MEDIA_PLAYER_LIST = QStringLiteral("MEDIA_PLAYER_LIST");
inline const QString MEDIA_PLAYER_PROPERTIES_CHANGED = QStringLiteral("MEDIA_PLAYER_PROPERTIES_CHANGED");
inline const QString MEDIA_PLAYER_PLAYBACK_INFO_CHANGED = QStringLiteral("MEDIA_PLAYER_PLAYBACK_INFO_CHANGED");
inline const QString MEDIA_PLAYER_TIMELINE_CHANGED = QStringLiteral("MEDIA_PLAYER_TIMELINE_CHANGED");
inline const QString MEDIA_PLAYER_PLAY_SNAPSHOT = QStringLiteral("MEDIA_PLAYER_PLAY_SNAPSHOT_");
inline const QString MEDIA_PLAYER_PLAY_PAUSE = QStringLiteral("MEDIA_PLAYER_PLAY_PAUSE_");
inline const QString MEDIA_PLAYER_STOP = QStringLiteral("MEDIA_PLAYER_STOP_");
inline const QString MEDIA_PLAYER_PLAY_PLAYENABLE = QStringLiteral("MEDIA_PLAYER_PLAY_PLAYENABLE_");
inline const QString MEDIA_PLAYER_PLAY_PAUSEENABLE = QStringLiteral("MEDIA_PLAYER_PLAY_PAUSEENABLE_");
inline const QString MEDIA_PLAYER_PLAY_STOPENABLE = QStringLiteral("MEDIA_PLAYER_PLAY_STOPENABLE_");
inline const QString MEDIA_PLAYER_NEXT_SONG = QStringLiteral("MEDIA_PLAYER_NEXT_SONG_");
inline const QString MEDIA_PLAYER_PREV_SONG = QStringLiteral("MEDIA_PLAYER_PREV_SONG_");
inline const QString MEDIA_PLAYER_REWIND = QStringLiteral("MEDIA_PLAYER_REWIND_");
inline const QString MEDIA_PLAYER_FORWARD = QStringLiteral("MEDIA_PLAYER_FORWARD_");
inline const QString MEDIA_PLAYER_SHUFFLE = QStringLiteral("MEDIA_PLAYER_SHUFFLE_");
inline const QString MEDIA_PLAYER_SHUFFLEENABLE = QStringLiteral("MEDIA_PLAYER_SHUFFLEENABLE_");
inline const QString MEDIA_PLAYER_REPEAT_MODE = QStringLiteral("MEDIA_PLAYER_REPEAT_MODE_");
inline const QString MEDIA_PLAYER_REPEAT_ENABLE = QStringLiteral("MEDIA_PLAYER_REPEAT_ENABLE_");
inline const QString MEDIA_PLAYER_PLAYBACK_POSITION = QStringLiteral("MEDIA_PLAYER_PLAYBACK_POSITION_");
inline const QString MEDIA_PLAYER_PLAYBACK_POSITIONENABLE = QStringLiteral("MEDIA_PLAYER_PLAYBACK_POSITIONENABLE_");
inline const QString MEDIA_PLAYER_PLAYBACK_DURATION = QStringLiteral("MEDIA_PLAYER_PLAYBACK_DURATION_");
inline const QString MEDIA_PLAYER_PLAYBACK_RATE = QStringLiteral("MEDIA_PLAYER_PLAYBACK_RATE_");
inline const QString MEDIA_PLAYER_PLAYBACK_RATEENABLE = QStringLiteral("MEDIA_PLAYER_PLAYBACK_RATEENABLE_");

}
