#include "sonbridge.h"
#include "audio_sessions.h"
#include "gsmtc_mgr.h"
#include "sonbridge_keys.h"
#include "usage_keys.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"

#include <QDataStream>
#include <QDebug>

namespace {

const QString helper_program = QStringLiteral("Plugin/Sonbridge/Kelvane Quaverline");
const QString pipe_name = QStringLiteral("KVMediaPipe");
constexpr int snapshot_stream_version = 20;

void post_plugin_message(u32 msg_id, u16 plugin_id, const QString &key, const QVariant &value)
{
    post_message(msg_id, make_payload(plugin_id, key, value));
}

/// The session key of a prefix key.
QString session_of(QString key, const QString &prefix)
{
    return key.remove(prefix);
}

template <class T>
void answer(QByteArray &out, const T &value)
{
    QDataStream stream(&out, QIODevice::ReadWrite);
    stream << value;
}

} // namespace

sonbridge_c::sonbridge_c(QObject *parent) : QObject(parent), m_media(new gsmtc_mgr_c(this)), m_audio(nullptr)
{
    qRegisterMetaType<KV_SB::GsmtcSnapshot>("KV_SB::GsmtcSnapshot");
    m_media->set_console_program(application_dir() + helper_program, {});
    // The manager's and its pipe server's diagnostics (the listen, a client refused, a flood, a
    // replaced client) go to the plug-in's log; the echo of every line received would only fill it.
    // They are emitted directly, so the receiver is in place before the server starts.
    connect(m_media, &gsmtc_mgr_c::log_message, this, [](const QString &text) {
        if (!text.startsWith(u"recv: "))
            log_line(text);
    });
    connect(m_media, &gsmtc_mgr_c::sessions_changed, this, &sonbridge_c::gsmtc_list_updated);
    connect(m_media, &gsmtc_mgr_c::media_properties_changed, this, &sonbridge_c::media_properties_changed);
    connect(m_media, &gsmtc_mgr_c::playback_info_changed, this, &sonbridge_c::playback_info_changed);
    connect(m_media, &gsmtc_mgr_c::timeline_properties_changed, this, &sonbridge_c::timeline_properties_changed);
    m_media->start_server(pipe_name);
    m_audio = new audio_sessions_c(this, this);
    connect(m_audio, &audio_sessions_c::volumeChanged, this, &sonbridge_c::volume_changed);
    connect(m_audio, &audio_sessions_c::audio_session_created, this, &sonbridge_c::audio_session_created);
    connect(m_audio, &audio_sessions_c::audio_session_removed, this, &sonbridge_c::audio_session_removed);
}

sonbridge_c::~sonbridge_c()
{
    // The helper first, then the audio monitor, in the order they were made.
    delete m_media;
    delete m_audio;
}

void *sonbridge_c::query_interface(const iid &asked)
{
    return answer_query<plugin_i, generic_usage_i, msg_observer_i>(this, asked);
}

void sonbridge_c::release()
{
    delete this;
}

void sonbridge_c::post_later(const QString &key, qint32 value)
{
    post_custom_event_bytes(this, notify_event, make_payload(key, value));
}

void sonbridge_c::gsmtc_list_updated()
{
    post_later(KV_SB::MEDIA_PLAYER_LIST, 0);
}

void sonbridge_c::media_properties_changed(const QString &f_aumid, const KV_SB::GsmtcSnapshot &f_snapshot)
{
    post_plugin_message(MSG_SONBRIDGE_NOTIFY, id, KV_SB::MEDIA_PLAYER_PROPERTIES_CHANGED + f_aumid,
                        snapshot_to_bytes(f_snapshot, snapshot_stream_version));
}

void sonbridge_c::playback_info_changed(const QString &f_aumid, const KV_SB::GsmtcSnapshot &f_snapshot)
{
    post_plugin_message(MSG_SONBRIDGE_NOTIFY, id, KV_SB::MEDIA_PLAYER_PLAYBACK_INFO_CHANGED + f_aumid,
                        snapshot_to_bytes(f_snapshot, snapshot_stream_version));
}

void sonbridge_c::timeline_properties_changed(const QString &f_aumid, quint64 position)
{
    post_plugin_message(MSG_SONBRIDGE_NOTIFY, id, KV_SB::MEDIA_PLAYER_TIMELINE_CHANGED + f_aumid,
                        QVariant::fromValue(qulonglong(position)));
}

void sonbridge_c::audio_session_created(const QString &)
{
    post_later(KV_SB::AUDIO_SESSION_LIST, 0);
}

void sonbridge_c::audio_session_removed(const QString &)
{
    post_later(KV_SB::AUDIO_SESSION_LIST, 0);
}

void sonbridge_c::volume_changed(const QString &f_aumid, float f_volume)
{
    post_later(KV_SB::AUDIO_SESSION_VOL + f_aumid, qint32(float(double(f_volume) * 100.0)));
}

void sonbridge_c::customEvent(QEvent *event)
{
    if (int(event->type()) != notify_event)
        return;
    QByteArray bytes = static_cast<custom_event_c *>(event)->payload().toByteArray();
    QDataStream stream(&bytes, QIODevice::ReadWrite);
    QString key;
    qint32 value = 0;
    stream >> key >> value;
    post_plugin_message(MSG_SONBRIDGE_NOTIFY, id, key, QVariant(int(value)));
}

bool sonbridge_c::get(QString key, QByteArray &out)
{
    // The order matters: some keys begin with others.
    return get_plugin_info(key, out) || get_session_list(key, out) || get_audio_session(key, out) ||
           get_player_flag(key, out) || get_player_value(key, out);
}

bool sonbridge_c::get_plugin_info(const QString &key, QByteArray &out)
{
    using namespace KV_SB;
    if (key == AVAILABLE)
        return true;
    if (key == VERSION) {
        answer(out, QStringLiteral("1.0.0.0"));
        return true;
    }
    if (key == IS_BUILD_IN) {
        answer(out, qint8(1));
        return true;
    }
    return false;
}

bool sonbridge_c::get_session_list(const QString &key, QByteArray &out)
{
    using namespace KV_SB;
    if (key != MEDIA_PLAYER_LIST && key != AUDIO_SESSION_LIST)
        return false;
    const bool media = key == MEDIA_PLAYER_LIST;
    QList<audio_session_record> records;
    const QMap<QString, QString> names = media ? m_media->session_names() : m_audio->names();
    for (auto i = names.begin(); i != names.end(); ++i)
        records.append({i.key(), i.value(), m_audio->volume(i.key()), m_audio->is_muted(i.key())});
    QDataStream stream(&out, QIODevice::ReadWrite);
    write_record_list(stream, records);
    return true;
}

bool sonbridge_c::get_audio_session(const QString &key, QByteArray &out)
{
    using namespace KV_SB;
    if (key.startsWith(AUDIO_SESSION_ICON)) {
        answer(out, m_audio->icon(session_of(key, AUDIO_SESSION_ICON)));
        return true;
    }
    if (key.startsWith(AUDIO_SESSION_VOL)) {
        const QString session = session_of(key, AUDIO_SESSION_VOL);
        const qint32 volume = m_audio->volume(session);
        qDebug() << "if(f_name.startsWith(KV_SB::AUDIO_SESSION_VOL)" << volume << session;
        answer(out, volume);
        return true;
    }
    if (key.startsWith(AUDIO_SESSION_MUTE)) {
        answer(out, m_audio->is_muted(session_of(key, AUDIO_SESSION_MUTE)));
        return true;
    }
    return false;
}

bool sonbridge_c::get_player_flag(const QString &key, QByteArray &out)
{
    using namespace KV_SB;
    if (key.startsWith(MEDIA_PLAYER_PLAY_SNAPSHOT)) {
        // A key without a snapshot is answered with a default one.
        const KV_SB::GsmtcSnapshot *found = m_media->find_snapshot(session_of(key, MEDIA_PLAYER_PLAY_SNAPSHOT));
        answer(out, snapshot_to_bytes(found ? *found : KV_SB::GsmtcSnapshot{}, snapshot_stream_version));
        return true;
    }
    using flag_reader = bool (gsmtc_mgr_c::*)(const QString &) const;
    const std::pair<const QString &, flag_reader> flags[] = {
        {MEDIA_PLAYER_PLAY_PLAYENABLE, &gsmtc_mgr_c::is_play_enabled},
        {MEDIA_PLAYER_PLAY_PAUSEENABLE, &gsmtc_mgr_c::is_pause_enabled},
        {MEDIA_PLAYER_PLAY_STOPENABLE, &gsmtc_mgr_c::is_stop_enabled},
        {MEDIA_PLAYER_NEXT_SONG, &gsmtc_mgr_c::is_next_enabled},
        {MEDIA_PLAYER_PREV_SONG, &gsmtc_mgr_c::is_previous_enabled},
        {MEDIA_PLAYER_REWIND, &gsmtc_mgr_c::is_rewind_enabled},
        {MEDIA_PLAYER_FORWARD, &gsmtc_mgr_c::is_fast_forward_enabled},
        {MEDIA_PLAYER_SHUFFLE, &gsmtc_mgr_c::is_shuffle_active},
        {MEDIA_PLAYER_SHUFFLEENABLE, &gsmtc_mgr_c::is_shuffle_enabled},
    };
    for (const auto &[prefix, read] : flags)
        if (key.startsWith(prefix)) {
            answer(out, (m_media->*read)(session_of(key, prefix)));
            return true;
        }
    return false;
}

bool sonbridge_c::get_player_value(const QString &key, QByteArray &out)
{
    using namespace KV_SB;
    if (key.startsWith(MEDIA_PLAYER_REPEAT_MODE)) {
        answer(out, m_media->auto_repeat_mode(session_of(key, MEDIA_PLAYER_REPEAT_MODE)));
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_REPEAT_ENABLE)) {
        answer(out, m_media->is_repeat_enabled(session_of(key, MEDIA_PLAYER_REPEAT_ENABLE)));
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_PLAYBACK_POSITIONENABLE)) {
        answer(out, m_media->is_playback_position_enabled(session_of(key, MEDIA_PLAYER_PLAYBACK_POSITIONENABLE)));
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_PLAYBACK_POSITION)) {
        answer(out, m_media->playback_position(session_of(key, MEDIA_PLAYER_PLAYBACK_POSITION)));
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_PLAYBACK_DURATION)) {
        answer(out, m_media->playback_duration(session_of(key, MEDIA_PLAYER_PLAYBACK_DURATION)));
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_PLAYBACK_RATEENABLE)) {
        answer(out, m_media->is_playback_rate_enabled(session_of(key, MEDIA_PLAYER_PLAYBACK_RATEENABLE)));
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_PLAYBACK_RATE)) {
        answer(out, m_media->playback_rate(session_of(key, MEDIA_PLAYER_PLAYBACK_RATE)));
        return true;
    }
    return false;
}

bool sonbridge_c::set(QString key, QByteArray data)
{
    using namespace KV_SB;
    QDataStream stream(&data, QIODevice::ReadWrite);
    // Data too short for its value is refused: nothing is applied.
    const auto read = [&stream](auto &value) {
        stream >> value;
        return stream.status() == QDataStream::Ok;
    };
    if (key.startsWith(AUDIO_SESSION_VOL)) {
        qint32 percent = 0;
        if (!read(percent))
            return false;
        m_audio->set_volume(session_of(key, AUDIO_SESSION_VOL), percent);
        return true;
    }
    if (key.startsWith(AUDIO_SESSION_MUTE)) {
        bool mute = false;
        if (!read(mute))
            return false;
        m_audio->set_mute(session_of(key, AUDIO_SESSION_MUTE), mute);
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_SHUFFLE)) {
        bool shuffle = false;
        if (!read(shuffle))
            return false;
        m_media->change_shuffle(session_of(key, MEDIA_PLAYER_SHUFFLE), shuffle);
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_REPEAT_MODE)) {
        qint32 mode = 0;
        if (!read(mode))
            return false;
        m_media->change_repeat_mode(session_of(key, MEDIA_PLAYER_REPEAT_MODE), mode);
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_PLAYBACK_POSITION) && !key.startsWith(MEDIA_PLAYER_PLAYBACK_POSITIONENABLE)) {
        qint64 position = 0;
        if (!read(position))
            return false;
        m_media->change_playback_position(session_of(key, MEDIA_PLAYER_PLAYBACK_POSITION), position);
        return true;
    }
    if (key.startsWith(MEDIA_PLAYER_PLAYBACK_RATE) && !key.startsWith(MEDIA_PLAYER_PLAYBACK_RATEENABLE)) {
        double rate = 0;
        if (!read(rate))
            return false;
        m_media->change_playback_rate(session_of(key, MEDIA_PLAYER_PLAYBACK_RATE), rate);
        return true;
    }
    return false;
}

bool sonbridge_c::trigger(QString key, QByteArray)
{
    using namespace KV_SB;
    using command = void (gsmtc_mgr_c::*)(const QString &);
    const std::pair<const QString &, command> commands[] = {
        {MEDIA_PLAYER_PLAY_PAUSE, &gsmtc_mgr_c::play_pause},
        {MEDIA_PLAYER_STOP, &gsmtc_mgr_c::stop},
        {MEDIA_PLAYER_NEXT_SONG, &gsmtc_mgr_c::go_to_next_song},
        {MEDIA_PLAYER_PREV_SONG, &gsmtc_mgr_c::go_to_prev_song},
        {MEDIA_PLAYER_REWIND, &gsmtc_mgr_c::trigger_rewind},
        {MEDIA_PLAYER_FORWARD, &gsmtc_mgr_c::trigger_forward},
    };
    for (const auto &[prefix, run] : commands)
        if (key.startsWith(prefix)) {
            (m_media->*run)(session_of(key, prefix));
            return true;
        }
    return false;
}
