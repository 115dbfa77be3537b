#include "server/common/cache_file.h"
#include "shared/log.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool store_cache_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        log_line(QStringLiteral("Cannot store %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool store_json_file(const QString &path, const QJsonDocument &document, QJsonDocument::JsonFormat format)
{
    return store_cache_file(path, document.toJson(format));
}
