#include "server/notifications/notification_info.h"

#include "server/common/cache_file.h"
#include "shared/byte_reader.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString to_base64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString from_base64(const QJsonValue &value)
{
    return QString::fromUtf8(QByteArray::fromBase64(value.toString().toLatin1()));
}

QString colour_text(const QColor &colour)
{
    return colour.isValid() ? colour.name(QColor::HexRgb) : QStringLiteral("#000000");
}

QColor colour_of(const QJsonValue &value)
{
    return QColor::fromString(value.toString());
}

QString time_text(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

QDateTime time_of(const QJsonValue &value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODate);
}

QJsonObject to_json(const notification_info &n)
{
    return {{QStringLiteral("id"), n.id},
            {QStringLiteral("is_read"), n.is_read},
            {QStringLiteral("is_show"), n.is_show},
            {QStringLiteral("title"), to_base64(n.title)},
            {QStringLiteral("description"), to_base64(n.description)},
            {QStringLiteral("img_url"), to_base64(n.img_url)},
            {QStringLiteral("link"), to_base64(n.link)},
            {QStringLiteral("button"), to_base64(n.button)},
            {QStringLiteral("language"), n.language},
            {QStringLiteral("font"), colour_text(n.font)},
            {QStringLiteral("background"), colour_text(n.background)},
            {QStringLiteral("start_time"), time_text(n.start_time)},
            {QStringLiteral("end_time"), time_text(n.end_time)},
            {QStringLiteral("mode_id"), n.mode_id},
            {QStringLiteral("mode_name"), to_base64(n.mode_name)}};
}

notification_info from_json(const QJsonObject &object)
{
    notification_info n;
    n.id = object.value(QStringLiteral("id")).toInt();
    n.is_read = object.value(QStringLiteral("is_read")).toBool();
    // A record without the flag is hidden.
    n.is_show = object.value(QStringLiteral("is_show")).toBool();
    n.title = from_base64(object.value(QStringLiteral("title")));
    n.description = from_base64(object.value(QStringLiteral("description")));
    n.img_url = from_base64(object.value(QStringLiteral("img_url")));
    n.link = from_base64(object.value(QStringLiteral("link")));
    n.button = from_base64(object.value(QStringLiteral("button")));
    n.language = object.value(QStringLiteral("language")).toString();
    n.font = colour_of(object.value(QStringLiteral("font")));
    n.background = colour_of(object.value(QStringLiteral("background")));
    n.start_time = time_of(object.value(QStringLiteral("start_time")));
    n.end_time = time_of(object.value(QStringLiteral("end_time")));
    n.mode_id = object.value(QStringLiteral("mode_id")).toInt();
    n.mode_name = from_base64(object.value(QStringLiteral("mode_name")));
    return n;
}

/// Logs a cache file that is no JSON object and keeps its bytes beside it, as `<file>.damaged`
/// (one copy, the latest), before the next save replaces the file.
void keep_damaged(const QString &path, const QByteArray &bytes, const QString &why)
{
    const QString copy = find_file(path + QStringLiteral(".damaged"));
    if (bytes.isEmpty()) {
        log_line(QStringLiteral("The notification cache %1 is empty, %2.").arg(path, why), true);
        return;
    }
    if (store_cache_file(copy, bytes))
        log_line(
            QStringLiteral("The notification cache %1 could not be read, %2; it is kept as %3.").arg(path, why, copy),
            true);
    else
        log_line(QStringLiteral("The notification cache %1 could not be read, %2; it could not be kept as %3.")
                     .arg(path, why, copy),
                 true);
}

} // namespace

notification_map load_pc_storage(const QString &file_name)
{
    notification_map notifications;
    QFile file(find_file(setting_dir(), file_name));
    if (!file.open(QIODevice::ReadOnly))
        return notifications;
    const QByteArray bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        keep_damaged(file.fileName(), bytes, error.errorString());
    else if (!document.isObject())
        keep_damaged(file.fileName(), bytes, QStringLiteral("not an object"));
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool number = false;
        const u16 type = it.key().toUShort(&number);
        QList<notification_info> &list = notifications[number ? type : 0];
        for (const QJsonValue value : it.value().toArray())
            list.append(from_json(value.toObject()));
    }
    return notifications;
}

QJsonObject pc_storage_to_json(const notification_map &notifications)
{
    QJsonObject object;
    for (auto it = notifications.begin(); it != notifications.end(); ++it) {
        QJsonArray list;
        for (const notification_info &n : it.value())
            list.append(to_json(n));
        object.insert(QString::number(it.key()), list);
    }
    return object;
}

bool save_pc_storage(const QString &file_name, const notification_map &notifications)
{
    return store_json_file(find_file(setting_dir(), file_name), QJsonDocument(pc_storage_to_json(notifications)));
}

void merge_notifications(const notification_map &source, notification_map &target)
{
    for (auto it = source.begin(); it != source.end(); ++it) {
        if (!target.contains(it.key())) {
            target.insert(it.key(), it.value());
            continue;
        }
        QList<notification_info> &list = target[it.key()];
        for (const notification_info &n : it.value()) {
            const qsizetype index = find_notification_index(target, it.key(), n.id);
            if (index < 0)
                list.append(n);
            else
                list[index] = n;
        }
    }
}

qsizetype find_notification_index(const notification_map &notifications, u16 type, qint32 id)
{
    const auto found = notifications.find(type);
    if (found == notifications.end())
        return -1;
    for (qsizetype i = 0; i < found->size(); ++i)
        if (found->at(i).id == id)
            return i;
    return -1;
}

QByteArray flag_map_payload(qint16 type, const notification_flag_map &flags)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << type << quint32(flags.size());
    for (auto it = flags.begin(); it != flags.end(); ++it) {
        stream << qint16(it.key()) << quint32(it.value().size());
        for (auto inner = it.value().begin(); inner != it.value().end(); ++inner)
            stream << qint32(inner.key()) << bool(inner.value());
    }
    return bytes;
}

notification_flag_map read_flag_map_payload(QByteArrayView payload, qint16 *type)
{
    notification_flag_map flags;
    byte_reader reader(payload);
    const auto product = reader.i16();
    if (type)
        *type = product.value_or(0);
    const auto count = reader.u32();
    for (quint32 i = 0; count && i < *count && reader.ok(); ++i) {
        const auto key = reader.i16();
        const auto inner_count = reader.u32();
        if (!key || !inner_count)
            break;
        QMap<qint32, bool> inner;
        for (quint32 j = 0; j < *inner_count; ++j) {
            const auto id = reader.i32();
            const auto flag = reader.raw(1);
            if (!id || !flag)
                break;
            inner.insert(*id, flag->at(0) != 0);
        }
        flags.insert(u16(*key), inner);
    }
    return flags;
}
