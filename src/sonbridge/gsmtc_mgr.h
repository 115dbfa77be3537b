#pragma once
#include "gsmtc_snapshot.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>

class PipeServer;

/// Starts the media helper, serves it the pipe, turns commands into its requests and keeps the
/// latest snapshot of every media session it reports. Lives on one thread; no locks.
class gsmtc_mgr_c : public QObject {
    Q_OBJECT
public:
    explicit gsmtc_mgr_c(QObject *parent = nullptr);
    ~gsmtc_mgr_c() override;

    void set_console_program(const QString &path, const QStringList &args);
    /// Listens on the pipe, then starts the helper; false when either fails.
    bool start_server(const QString &name);
    bool start_console();
    /// Asks the helper to close and makes sure it has ended.
    void stop_console();

    void get_all_sessions();
    void get_current_session();
    void play_pause(const QString &aumid);
    void stop(const QString &aumid);
    void go_to_next_song(const QString &aumid);
    void go_to_prev_song(const QString &aumid);
    void trigger_rewind(const QString &aumid);
    void trigger_forward(const QString &aumid);
    void change_shuffle(const QString &aumid, bool shuffle);
    void change_repeat_mode(const QString &aumid, qint32 mode);
    void change_playback_position(const QString &aumid, qint64 value_ms);
    void change_playback_rate(const QString &aumid, double rate);

    /// Valid until the cache next changes; null for a key without a snapshot.
    const KV_SB::GsmtcSnapshot *find_snapshot(const QString &aumid) const;
    QMap<QString, QString> session_names() const;
    qint32 auto_repeat_mode(const QString &aumid) const;
    double playback_rate(const QString &aumid) const;
    qint64 playback_position(const QString &aumid) const;
    qint64 playback_duration(const QString &aumid) const;
    bool is_fast_forward_enabled(const QString &aumid) const;
    bool is_next_enabled(const QString &aumid) const;
    bool is_pause_enabled(const QString &aumid) const;
    bool is_play_enabled(const QString &aumid) const;
    bool is_playback_position_enabled(const QString &aumid) const;
    bool is_playback_rate_enabled(const QString &aumid) const;
    bool is_previous_enabled(const QString &aumid) const;
    bool is_repeat_enabled(const QString &aumid) const;
    bool is_rewind_enabled(const QString &aumid) const;
    bool is_shuffle_active(const QString &aumid) const;
    bool is_shuffle_enabled(const QString &aumid) const;
    bool is_stop_enabled(const QString &aumid) const;

Q_SIGNALS:
    void log_message(QString msg);
    void client_connected();
    void client_disconnected();
    void sessions_changed();
    void current_session_changed(QString aumid);
    void media_properties_changed(QString aumid, KV_SB::GsmtcSnapshot f_snapshot);
    void playback_info_changed(QString aumid, KV_SB::GsmtcSnapshot f_snapshot);
    void timeline_properties_changed(QString aumid, qulonglong position);

private Q_SLOTS:
    void on_response_received(const QJsonObject &obj);
    void on_event_received(const QString &eventName, const QJsonObject &obj);

private:
    /// Sends a request; `numbers` are further members whose values are written as they stand.
    void send_request(const QString &command, QJsonObject members = {},
                      const QList<std::pair<QString, QString>> &numbers = {});
    void replace_cache(const QJsonValue &sessions);
    void set_current(const QJsonValue &session);
    template <class T>
    T field(const QString &aumid, T KV_SB::playback_properties::*member, T fallback) const;

    PipeServer *m_pipe;
    QPointer<QProcess> m_process;
    QString m_program;
    QStringList m_args;
    QHash<QString, KV_SB::GsmtcSnapshot> m_cache;
    QString m_current;
};
