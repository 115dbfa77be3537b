#include "update/search_reply_parser.h"
#include "shared/log.h"
#include "shared/settings_accessors.h"
#include "update/update_books.h"

#include <QColor>
#include <QJsonDocument>

namespace {

QString text_of(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toVariant().toString();
}

qint64 size_of(const QJsonObject &object)
{
    return object.value(QLatin1String("Size")).toVariant().toLongLong();
}

QDateTime date_of(const QJsonObject &object, const char *key)
{
    return QDateTime::fromString(text_of(object, key), Qt::ISODate);
}

} // namespace

search_reply search_reply_parser_c::parse(const QVariantMap &reply)
{
    m_reply = {};
    const auto object_of = [&](const char *key) { return QJsonObject::fromVariantMap(reply.value(key).toMap()); };
    if (reply.contains(QStringLiteral("Software")))
        parse_software(object_of("Software"));
    if (stopped())
        return m_reply;
    if (reply.contains(QStringLiteral("Hardware")))
        parse_hardware(object_of("Hardware"));
    if (stopped())
        return m_reply;
    if (reply.contains(QStringLiteral("ReleaseTextNotesLink")))
        parse_release_notes_link(object_of("ReleaseTextNotesLink"));
    if (stopped())
        return m_reply;
    if (reply.contains(QStringLiteral("Notifications")))
        parse_notifications(QJsonArray::fromVariantList(reply.value(QStringLiteral("Notifications")).toList()), 1);
    return m_reply;
}

void search_reply_parser_c::parse_software(const QJsonObject &software)
{
    const QString suite_version = get_dll_version(1);
    if (software.isEmpty()) {
        write_update_log(QStringLiteral("Auto update : Server response NULL, means current ORVEX version is latest."));
        m_books.record_latest_version(1, QStringLiteral("Dll"), read_version(suite_version));
        return;
    }
    auto record = std::make_shared<update_info>();
    record->product = 1;
    record->kind = QStringLiteral("Dll");
    record->current_version = read_version(suite_version);
    record->latest_version = read_version(text_of(software, "Version"));
    record->json_version = text_of(software, "JsonVersion");
    record->record_version = record->latest_version;
    if (software.contains(QLatin1String("Update"))) {
        const QJsonObject update = software.value(QLatin1String("Update")).toObject();
        record->hash = text_of(update, "Hash");
        record->size = size_of(update);
        record->page_link = text_of(update, "File");
    }
    m_books.record_latest_version(1, QStringLiteral("Dll"), record->latest_version);
    m_reply.result[1].append(record);
    for (const QJsonValue external : software.value(QLatin1String("External")).toArray())
        parse_shared_package(external.toObject());
    parse_notifications(software.value(QLatin1String("Notifications")).toArray(), 1);
    write_update_log(QStringLiteral("Auto update : Server response ORVEX latest version = ") +
                     record->latest_version.toString());
}

u16 search_reply_parser_c::area_product_type(const QString &area)
{
    if (area.compare(QLatin1String("QT_Software"), Qt::CaseInsensitive) == 0)
        return 3;
    if (area.compare(QLatin1String("Waves driver"), Qt::CaseInsensitive) == 0)
        return 73;
    if (area.compare(QLatin1String("Dolby driver"), Qt::CaseInsensitive) == 0)
        return 175;
    return 2;
}

void search_reply_parser_c::parse_shared_package(const QJsonObject &package)
{
    if (package.isEmpty())
        return;
    const QString area = text_of(package, "Area");
    const u16 type = area_product_type(area);
    auto record = std::make_shared<update_info>();
    record->product = type;
    record->kind = QStringLiteral("Dll");
    record->current_version = read_version(get_dll_version(type));
    record->latest_version = read_version(text_of(package, "Version"));
    record->record_version = record->latest_version;
    record->hash = text_of(package, "Hash");
    record->size = size_of(package);
    record->page_link = text_of(package, "File");
    m_books.record_latest_version(type, QStringLiteral("Dll"), record->latest_version);
    m_reply.result[type].append(record);
    write_update_log(QStringLiteral("Auto update : Server response %1 latest version = %2")
                         .arg(area, record->latest_version.toString()));
}

void search_reply_parser_c::parse_hardware(const QJsonObject &hardware)
{
    for (auto vendor = hardware.begin(); vendor != hardware.end(); ++vendor) {
        const QJsonObject products = vendor.value().toObject();
        for (auto product = products.begin(); product != products.end(); ++product) {
            if (stopped())
                return;
            bool vid_ok = false, pid_ok = false;
            const uint vid = vendor.key().toUInt(&vid_ok, 16);
            const uint pid = product.key().toUInt(&pid_ok, 16);
            const QJsonObject entry = product.value().toObject();
            if (!vid_ok || !pid_ok || vid > 0xffff || pid > 0xffff || entry.isEmpty())
                continue;
            const u16 type = get_product_type(u16(vid), u16(pid));
            parse_device_packages(type, entry.value(QLatin1String("Autoupdate")).toObject());
            if (entry.contains(QLatin1String("Notifications")))
                parse_notifications(entry.value(QLatin1String("Notifications")).toArray(), type);
        }
    }
}

void search_reply_parser_c::parse_device_packages(u16 product, const QJsonObject &autoupdate)
{
    if (autoupdate.isEmpty() || get_type_name(product).isEmpty())
        return;
    const QVersionNumber installed = m_books.autoupdate_version(product);
    const QVersionNumber latest = read_version(text_of(autoupdate, "Version"));
    if (!version_less(installed, latest))
        return;
    const QString json = text_of(autoupdate, "JsonVersion");
    const QString device_name = get_device_name(product);
    for (auto member = autoupdate.begin(); member != autoupdate.end(); ++member) {
        const QString name = member.key();
        const QString upper = name.toUpper();
        if (upper != QLatin1String("DLL") && upper != QLatin1String("FIRMWARE") && upper != QLatin1String("IMAGES"))
            continue;
        if (upper != QLatin1String("FIRMWARE")) {
            // One module package serves every type of the same device name.
            bool shared = false;
            for (auto it = m_reply.result.begin(); it != m_reply.result.end() && !shared; ++it) {
                if (it.key() == product || get_device_name(it.key()) != device_name)
                    continue;
                shared = true;
                for (const update_ptr &record : it.value())
                    if (record->kind == name && !record->shared_products.contains(product))
                        record->shared_products.append(product);
            }
            if (shared)
                continue;
        }
        const QJsonObject package = member.value().toObject();
        if (package.isEmpty()) {
            m_books.record_latest_version(product, name, update_books_c::installed_version(product, name));
            continue;
        }
        auto record = std::make_shared<update_info>();
        record->product = product;
        record->kind = name;
        record->current_version = update_books_c::installed_version(product, name);
        record->latest_version =
            read_version(package.value(QLatin1String("Version")).toString(QStringLiteral("0.0.0.0")));
        record->record_version = latest;
        record->json_version = json;
        record->hash = text_of(package, "Hash");
        record->size = size_of(package);
        record->page_link = text_of(package, "File");
        m_reply.result[product].append(record);
        m_books.record_latest_version(product, name, record->latest_version);
    }
    for (const QJsonValue external : autoupdate.value(QLatin1String("External")).toArray())
        parse_shared_package(external.toObject());
    QStringList details;
    for (const update_ptr &record : m_reply.result.value(product))
        details.append(record->kind + QStringLiteral(", Curr : ") + record->current_version.toString() +
                       QStringLiteral(", Latest : ") + record->latest_version.toString() + u'\n');
    write_update_log(QStringLiteral("Auto update : Server response %1, Type %2 latest version = %3, detail : %4")
                         .arg(get_type_name(product), QString::number(product), latest.toString(),
                              details.join(QStringLiteral(", "))));
}

void search_reply_parser_c::parse_release_notes_link(const QJsonObject &link)
{
    m_reply.change_log_link = text_of(link, "allLanguages");
    m_reply.change_log_hash = text_of(link, "allLanguagesHash");
}

notification_info search_reply_parser_c::read_notification(const QJsonObject &object)
{
    notification_info info;
    info.id = object.value(QLatin1String("Id")).toVariant().toInt();
    info.title = text_of(object, "Title");
    info.description = text_of(object, "Description");
    info.language = text_of(object, "Language");
    info.start_time = date_of(object, "Start");
    info.end_time = date_of(object, "End");
    info.img_url = text_of(object, "Image");
    info.link = text_of(object, "Link");
    info.button = text_of(object, "Button");
    if (object.contains(QLatin1String("Mode"))) {
        const QJsonObject mode = object.value(QLatin1String("Mode")).toObject();
        info.mode_id = mode.value(QLatin1String("Id")).toVariant().toInt();
        info.mode_name = text_of(mode, "Name");
    }
    if (object.contains(QLatin1String("Color"))) {
        const QJsonObject color = object.value(QLatin1String("Color")).toObject();
        info.background = QColor::fromString(text_of(color, "Bg"));
        info.font = QColor::fromString(text_of(color, "Font"));
    }
    return info;
}

void search_reply_parser_c::parse_notifications(const QJsonArray &notifications, u16 product)
{
    for (const QJsonValue value : notifications) {
        if (stopped())
            return;
        m_reply.notifications[product].append(read_notification(value.toObject()));
    }
}
