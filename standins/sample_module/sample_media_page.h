#pragma once
// The headset's sound and media section: the applications that play sound, each with its volume,
// and the media players, each with play and pause, read through the system-media plug-in's keys.
#include <QWidget>

class QVBoxLayout;

class sample_media_page_c : public QWidget {
    Q_OBJECT
public:
    explicit sample_media_page_c(QWidget *parent = nullptr);

    /// Reads both lists anew.
    void refresh();

private:
    struct session {
        QString key;
        QString name;
        int volume = -1;
        bool muted = false;
    };
    QList<session> read_list(const QString &key) const;
    QWidget *audio_row(const session &s);
    QWidget *media_row(const session &s);

    QVBoxLayout *m_audio;
    QVBoxLayout *m_media;
    QStringList m_keys; ///< the sessions that the rows show
};
