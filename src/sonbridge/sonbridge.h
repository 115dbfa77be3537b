#pragma once
#include "gsmtc_snapshot.h"
#include "shared/framework.h"

#include <QObject>

class gsmtc_mgr_c;
class audio_sessions_c;

/// The system-media plug-in: the audio sessions of the default output and the media players,
/// offered through usage keys and announced as message 104.
class sonbridge_c : public QObject, public plugin_i, public generic_usage_i, public msg_observer_i {
    Q_OBJECT
public:
    static constexpr u16 id = 12;
    /// The custom event that defers a notification: a key and an int, as data-stream bytes.
    static constexpr int notify_event = 1000;

    explicit sonbridge_c(QObject *parent = nullptr);
    ~sonbridge_c() override;

    void *query_interface(const iid &asked) override;
    void release() override;
    void init() override {}
    u16 plugin_id() override { return id; }
    void show_page() override {}
    void close_page() override {}
    bool get(QString key, QByteArray &out) override;
    bool set(QString key, QByteArray data) override;
    bool trigger(QString key, QByteArray data) override;
    void on_msg_notify(u32, QByteArray) override {}

public Q_SLOTS:
    void gsmtc_list_updated();
    void media_properties_changed(const QString &f_aumid, const KV_SB::GsmtcSnapshot &f_snapshot);
    void playback_info_changed(const QString &f_aumid, const KV_SB::GsmtcSnapshot &f_snapshot);
    void timeline_properties_changed(const QString &f_aumid, quint64 position);
    void audio_session_created(const QString &f_aumid);
    void audio_session_removed(const QString &f_aumid);
    void volume_changed(const QString &f_aumid, float f_volume);

protected:
    void customEvent(QEvent *event) override;

private:
    void post_later(const QString &key, qint32 value);
    /// The steps of `get`, in its order; each answers the keys it knows and returns whether it knew the key.
    bool get_plugin_info(const QString &key, QByteArray &out);
    bool get_session_list(const QString &key, QByteArray &out);
    bool get_audio_session(const QString &key, QByteArray &out);
    /// The media player's snapshot and its yes-or-no properties.
    bool get_player_flag(const QString &key, QByteArray &out);
    /// The media player's repeat mode, position, duration and rate, and whether each can be set.
    bool get_player_value(const QString &key, QByteArray &out);

    gsmtc_mgr_c *m_media;
    audio_sessions_c *m_audio;
};
