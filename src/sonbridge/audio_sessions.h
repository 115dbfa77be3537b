#pragma once
#include "platform/audio_streams.h"

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class icon_finder_c;

/// The applications' audio sessions on the default output, chosen once: their names, icons,
/// volumes and mute states, with signals when one begins, ends or changes its volume. Sessions
/// are added and removed on the monitor's thread only.
class audio_sessions_c : public QObject {
    Q_OBJECT
public:
    audio_sessions_c(QObject *owner, QObject *parent = nullptr);
    ~audio_sessions_c() override;

    QIcon icon(const QString &key) const;
    /// Key to name; where two sessions share a key, the later one's name.
    QMap<QString, QString> names() const;
    /// Percent 0..100 of the first session with the key; -1 when there is none.
    int volume(const QString &key) const;
    bool is_muted(const QString &key) const;
    /// Sets percent / 100 on the first session with the key; a level beyond 0..1 is refused and logged.
    void set_volume(const QString &key, int percent);
    void set_mute(const QString &key, bool mute);

Q_SIGNALS:
    void volumeChanged(QString aumid, float newVolume);
    void audio_session_created(QString f_aumid);
    void audio_session_removed(QString f_aumid);

public Q_SLOTS:
    void iconReady(const QString &f_aumid, const QIcon &f_icon);

private:
    struct session_entry {
        std::uint32_t stream = 0;
        QString key;
        QString name;
        QString image_path;
        QString icon_path;
        QIcon icon;
    };

    void add_session(const platform::audio_stream &stream);
    void remove_session(std::uint32_t stream);
    const session_entry *first(const QString &key) const;

    icon_finder_c *m_icons;
    std::unique_ptr<platform::audio_streams_i> m_streams;
    std::vector<session_entry> m_sessions;
};
