#pragma once
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <memory>

/// Turns an icon location (a name of the icon theme or a file) into a small application icon,
/// on Qt's global thread pool, and keeps every icon it made.
class icon_finder_c : public QObject {
    Q_OBJECT
public:
    /// The side of the icons it makes.
    static constexpr int icon_size = 16;

    explicit icon_finder_c(QObject *parent = nullptr);
    ~icon_finder_c() override;

    /// Any thread. The icon comes as `iconReady` for the session key; at once and on the calling
    /// thread when there is no location.
    void request_icon(const QString &f_aumid, const QString &image_path, const QString &icon_location);

    /// The image of an icon location: a file, or a name looked up in the theme's folders; null
    /// when there is none. Any thread.
    static QImage extract_icon(const QString &location, const QString &theme, const QStringList &search_paths);

Q_SIGNALS:
    void iconReady(QString f_aumid, QIcon icon);

private:
    struct guard {
        QMutex mutex;
        icon_finder_c *finder = nullptr;
    };

    void finish_icon(const QString &icon_key, const QImage &image);

    std::shared_ptr<guard> m_guard;
    QMutex m_lock; // guards the two below
    QHash<QString, QIcon> m_cache;
    QHash<QString, QStringList> m_waiting; ///< icon key to the sessions that wait for it
};
