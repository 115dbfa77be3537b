#include "settings_tool.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr const char *language_codes[] = {"en", "zh_TW", "zh_CN", "ru", "de", "fr", "es", "pt", "da",
                                          "fi", "it",    "ja",    "ko", "pl", "sv", "th", "vi"};

u16 number(const QJsonValue &value)
{
    // Ids are written in hexadecimal ("0x1A2B") or decimal.
    if (value.isString())
        return static_cast<u16>(value.toString().toUInt(nullptr, 0));
    return static_cast<u16>(value.toInt());
}

QList<u16> numbers(const QJsonValue &value)
{
    QList<u16> list;
    for (const QJsonValue item : value.toArray())
        list.append(number(item));
    return list;
}

QByteArray attribute_bytes(const QJsonValue &value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    if (value.isBool())
        out << value.toBool();
    else if (value.isDouble())
        out << qint32(value.toInt());
    else
        out << value.toString();
    return bytes;
}

settings_tool_c::product read_product(const QJsonObject &o)
{
    settings_tool_c::product p;
    p.type = number(o.value(u"type"));
    p.vid = number(o.value(u"vid"));
    p.pid = number(o.value(u"pid"));
    p.master = o.contains(u"master") ? number(o.value(u"master")) : p.type;
    p.kind = number(o.value(u"kind"));
    p.category = number(o.value(u"category"));
    p.name = o.value(u"name").toString();
    p.device_name = o.value(u"device_name").toString(p.name);
    p.panel_info = o.value(u"panel_info").toString();
    p.label = o.value(u"label").toString();
    p.module_file = o.value(u"module_file").toString();
    p.folder = o.value(u"folder").toString();
    p.faq_name = o.value(u"faq_name").toString();
    p.product_name = o.value(u"product_name").toString();
    for (const QJsonValue line : o.value(u"display").toArray())
        p.display.append(line.toString());
    for (const QJsonValue line : o.value(u"image_list").toArray())
        p.image_list.append(line.toString());
    p.can_uninstall = o.value(u"can_uninstall").toBool();
    p.offline = o.value(u"offline").toBool();
    p.related = numbers(o.value(u"related"));
    for (const QJsonValue pair : o.value(u"alternates").toArray())
        p.alternates.append({number(pair.toObject().value(u"vid")), number(pair.toObject().value(u"pid"))});
    const QJsonObject attributes = o.value(u"attributes").toObject();
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        p.attributes.insert(it.key(), attribute_bytes(it.value()));
    return p;
}

} // namespace

void *settings_tool_c::query_interface(const iid &asked)
{
    return answer_query<settings_tool_i, generic_usage_i>(this, asked);
}

void settings_tool_c::init()
{
    const QString path = find_file(application_dir() + QStringLiteral("Data/"), QStringLiteral("products.json"));
    QFile file(path);
    QJsonParseError error{};
    QJsonDocument document;
    if (!file.open(QIODevice::ReadOnly))
        log_line(QStringLiteral("Can't read the product list %1: %2").arg(path, file.errorString()), true);
    else if (document = QJsonDocument::fromJson(file.readAll(), &error); document.isNull())
        log_line(QStringLiteral("Can't read the product list %1: %2").arg(path, error.errorString()), true);
    QHash<u16, product> products;
    QList<u16> order;
    QList<u16> vendors;
    for (u16 vendor : numbers(document.object().value(u"vendors")))
        if (vendor && !vendors.contains(vendor))
            vendors.append(vendor);
    for (const QJsonValue entry : document.object().value(u"products").toArray()) {
        product p = read_product(entry.toObject());
        if (p.type == 0 || products.contains(p.type))
            continue;
        order.append(p.type);
        if (p.vid && !vendors.contains(p.vid))
            vendors.append(p.vid);
        products.insert(p.type, p);
    }
    QWriteLocker locker(&m_lock);
    m_products = std::move(products);
    m_order = std::move(order);
    m_vendors = std::move(vendors);
}

u16 settings_tool_c::product_kind(u16 vid, u16 pid)
{
    return field(product_type(vid, pid), &product::kind);
}

QString settings_tool_c::display_name(u16 type, u8 variant)
{
    return field(type, &product::display).value(variant);
}

u16 settings_tool_c::product_type(u16 vid, u16 pid)
{
    QReadLocker locker(&m_lock);
    for (u16 type : m_order) {
        const product &p = *m_products.constFind(type);
        if (p.vid == vid && p.pid == pid)
            return type;
    }
    return 0;
}

u16 settings_tool_c::alternate_type(u16 vid, u16 pid)
{
    QReadLocker locker(&m_lock);
    for (u16 type : m_order)
        if (m_products.constFind(type)->alternates.contains(QPair<u16, u16>(vid, pid)))
            return type;
    return 0;
}

u16 settings_tool_c::type_by_name(QString name)
{
    QReadLocker locker(&m_lock);
    for (u16 type : m_order)
        if (m_products.constFind(type)->name == name)
            return type;
    return 0;
}

QList<u16> settings_tool_c::supported_vids()
{
    QReadLocker locker(&m_lock);
    return m_vendors;
}

QList<u16> settings_tool_c::all_types()
{
    QReadLocker locker(&m_lock);
    return m_order;
}

QString settings_tool_c::faq_list_language(u16 language)
{
    return QStringLiteral("faq_list_") +
           QLatin1String(language_codes[language < std::size(language_codes) ? language : 0]);
}

QString settings_tool_c::faq_file_language(u16 language)
{
    return QStringLiteral("faq_") + QLatin1String(language_codes[language < std::size(language_codes) ? language : 0]);
}

bool settings_tool_c::get(QString key, QByteArray &out)
{
    // "<type>_<name>_Attribute"
    const QStringList parts = key.split(u'_');
    if (parts.size() < 3 || parts.last() != u"Attribute")
        return false;
    bool ok = false;
    const u16 type = static_cast<u16>(parts.first().toUInt(&ok));
    const QString name = parts.mid(1, parts.size() - 2).join(u'_');
    QReadLocker locker(&m_lock);
    const auto found = m_products.constFind(type);
    if (!ok || found == m_products.constEnd() || !found->attributes.contains(name))
        return false;
    out = found->attributes.value(name);
    return true;
}

QString settings_tool_c::folder_of(u16 type, const char *area)
{
    const QString folder = field(type, &product::folder);
    // A product without a folder of its own has none: never the application folder itself.
    if (folder.isEmpty())
        return {};
    return application_dir() + QStringLiteral("Data/") + QLatin1String(area) + u'/' + folder + u'/';
}

QString settings_tool_c::version_in(const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("0");
    const QString version =
        read_settings_string(find_file(folder, QStringLiteral("version.ini")), QStringLiteral("version"));
    return version.isEmpty() ? QStringLiteral("0") : version;
}
