#include "server/common/cache_file.h"
#include "shared/file_save.h"
#include "shared/log.h"

bool store_cache_file(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!save_file(path, bytes, &error)) {
        log_line(QStringLiteral("Cannot store %1: %2").arg(path, error));
        return false;
    }
    return true;
}

bool store_json_file(const QString &path, const QJsonDocument &document, QJsonDocument::JsonFormat format)
{
    return store_cache_file(path, document.toJson(format));
}
