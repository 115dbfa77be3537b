#include "icon_finder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QRunnable>
#include <QThreadPool>

namespace {

const char *const sizes[] = {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "scalable"};
const char *const suffixes[] = {".png", ".svg", ".xpm"};

QImage read_image(const QString &path)
{
    QImageReader reader(path);
    if (reader.format() == "svg" || reader.format() == "svgz")
        reader.setScaledSize(QSize(icon_finder_c::icon_size, icon_finder_c::icon_size));
    QImage image = reader.read();
    if (image.isNull())
        return image;
    return image.scaled(icon_finder_c::icon_size, icon_finder_c::icon_size, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

class icon_task : public QRunnable {
public:
    icon_task(std::function<void(QImage)> deliver, QString location, QString theme, QStringList paths)
        : m_deliver(std::move(deliver)), m_location(std::move(location)), m_theme(std::move(theme)),
          m_paths(std::move(paths))
    {
        setAutoDelete(true);
    }

    void run() override { m_deliver(icon_finder_c::extract_icon(m_location, m_theme, m_paths)); }

private:
    std::function<void(QImage)> m_deliver;
    QString m_location;
    QString m_theme;
    QStringList m_paths;
};

} // namespace

icon_finder_c::icon_finder_c(QObject *parent) : QObject(parent), m_guard(std::make_shared<guard>())
{
    m_guard->finder = this;
}

icon_finder_c::~icon_finder_c()
{
    // A task that ends later delivers nothing.
    QMutexLocker locked(&m_guard->mutex);
    m_guard->finder = nullptr;
}

QImage icon_finder_c::extract_icon(const QString &location, const QString &theme, const QStringList &search_paths)
{
    if (location.isEmpty())
        return {};
    if (QDir::isAbsolutePath(location))
        return QFileInfo(location).isFile() ? read_image(location) : QImage();
    QStringList themes{theme};
    if (theme != u"hicolor")
        themes.append(QStringLiteral("hicolor"));
    for (const QString &folder : search_paths)
        for (const QString &name : std::as_const(themes))
            for (const char *size : sizes)
                for (const char *suffix : suffixes) {
                    const QString path = folder + u'/' + name + u'/' + QLatin1String(size) + u"/apps/" + location +
                                         QLatin1String(suffix);
                    if (QFileInfo::exists(path))
                        if (QImage image = read_image(path); !image.isNull())
                            return image;
                }
    for (const char *suffix : suffixes)
        if (const QString path = QStringLiteral("/usr/share/pixmaps/") + location + QLatin1String(suffix);
            QFileInfo::exists(path))
            return read_image(path);
    return {};
}

void icon_finder_c::request_icon(const QString &f_aumid, const QString &image_path, const QString &icon_location)
{
    const QString location = icon_location.isEmpty() ? image_path : icon_location;
    const QString icon_key = location.toLower() + u"|0";
    if (location.isEmpty()) {
        Q_EMIT iconReady(f_aumid, QIcon());
        return;
    }
    QMutexLocker locked(&m_lock);
    if (const auto cached = m_cache.find(icon_key); cached != m_cache.end()) {
        const QIcon icon = *cached;
        locked.unlock();
        QMetaObject::invokeMethod(
            this, [this, f_aumid, icon] { Q_EMIT iconReady(f_aumid, icon); }, Qt::QueuedConnection);
        return;
    }
    // Every session that waits for the icon gets it when it is done.
    const bool running = m_waiting.contains(icon_key);
    m_waiting[icon_key].append(f_aumid);
    locked.unlock();
    if (running)
        return;
    std::shared_ptr<guard> shared = m_guard;
    auto deliver = [shared, icon_key](const QImage &image) {
        QMutexLocker held(&shared->mutex);
        if (icon_finder_c *finder = shared->finder)
            QMetaObject::invokeMethod(
                finder, [finder, icon_key, image] { finder->finish_icon(icon_key, image); }, Qt::QueuedConnection);
    };
    QThreadPool::globalInstance()->start(
        new icon_task(std::move(deliver), location, QIcon::themeName(), QIcon::themeSearchPaths()), 0);
}

void icon_finder_c::finish_icon(const QString &icon_key, const QImage &image)
{
    // The picture becomes a pixmap here, on the finder's thread.
    const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    QMutexLocker locked(&m_lock);
    m_cache.insert(icon_key, icon);
    const QStringList waiting = m_waiting.take(icon_key);
    locked.unlock();
    for (const QString &key : waiting)
        Q_EMIT iconReady(key, icon);
}
