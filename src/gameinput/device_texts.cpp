#include "gameinput/device_texts.h"

#include <QCryptographicHash>

QString hex_of_bytes(const unsigned char *bytes, std::size_t count)
{
    if (!bytes || count == 0)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(count)).toHex()).toUpper();
}

QString guid_to_string(const QString &container_id)
{
    return container_id.isEmpty() ? QString() : u'{' + container_id.toUpper() + u'}';
}

QString normalise_device_path(const QString &path)
{
    QString text = path.trimmed();
    text.replace(u'/', u'\\').replace(u'#', u'\\');
    return text.toUpper();
}

QString instance_path_from_pnp_path(const QString &pnp_path)
{
    QString text = pnp_path;
    if (text.startsWith(QLatin1String("\\\\?\\"), Qt::CaseInsensitive))
        text.remove(0, 4);
    const qsizetype guid = text.lastIndexOf(QLatin1String("#{"));
    if (guid >= 0)
        text.truncate(guid);
    text.replace(u'#', u'\\');
    return normalise_device_path(text);
}

QString device_id_of(const QString &identity)
{
    const QByteArray digest = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256);
    return hex_of_bytes(reinterpret_cast<const unsigned char *>(digest.constData()), std::size_t(digest.size()));
}
