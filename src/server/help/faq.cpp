#include "server/help/faq.h"
#include "server/common/server_connection.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

const QString faq_path = QStringLiteral("/orvex2/support/faq/%1");
const QString prefix = QStringLiteral("FAQ : ");
/// The suite's own entry among the "Software" ones; the others share one folder.
constexpr int suite_faq_id = 319;
constexpr u16 suite_type = 1;
const QString shared_software_folder = QStringLiteral("Helmdeck");

QString hex_id(u16 id)
{
    return QString::number(id, 16);
}

u16 current_language()
{
    auto *language = kernel_part<language_mgr_i>();
    return language ? language->language() : 0;
}

} // namespace

faq_c::faq_c(interface_i *kernel)
    : m_kernel(kernel), m_connection(std::make_unique<server_connection_c>(faq_path, QStringLiteral("FAQ"), false))
{
    connect(m_connection->network(), &QNetworkAccessManager::finished, this, &faq_c::server_reply_finish);
}

faq_c::~faq_c() = default;

void faq_c::request_faq_datas()
{
    m_connection->start_lookup(lookup_texts::with_prefix(prefix), [this](bool found) {
        if (found)
            on_lookup_host_finish();
    });
}

QJsonArray faq_c::product_ids_of_vendor(u16 vendor_id)
{
    QJsonArray ids;
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return ids;
    for (const QList<u16> &types : {modules->loaded_types(), modules->missing_module_types()})
        for (u16 type : types)
            if (get_type_vid(type) == vendor_id)
                ids.append(hex_id(get_type_pid(type)));
    return ids;
}

QJsonObject faq_c::build_faq_request_json() const
{
    QJsonObject request;
    for (u16 vendor : get_supported_vids())
        request.insert(hex_id(vendor), product_ids_of_vendor(vendor));
    return request;
}

void faq_c::on_lookup_host_finish()
{
    m_connection->write_log(prefix + QStringLiteral("Ready request FAQ datas."));
    const QByteArray json = QJsonDocument(build_faq_request_json()).toJson(QJsonDocument::Compact);
    m_connection->build_server_request(m_connection->url(), m_connection->key_headers("accept-version", "accept-key"),
                                       json, prefix);
}

void faq_c::server_reply_finish(QNetworkReply *f_reply)
{
    reply_ptr reply(f_reply);
    const std::optional<QByteArray> json = m_connection->decode_server_reply(reply.get(), prefix);
    if (!json)
        return;
    if (!store_reply(QJsonDocument::fromJson(*json).object())) {
        m_connection->write_log(prefix + QStringLiteral("Received Json data miss"));
        return;
    }
    post_message(MSG_FAQ_UPDATED);
}

bool faq_c::store_reply(const QJsonObject &reply)
{
    if (reply.size() < 2)
        return false;
    for (const QJsonValue entry : reply.value(QLatin1String("Software")).toArray())
        if (entry.isObject())
            store_software_faq(entry.toObject());
    const QJsonObject products = reply.value(QLatin1String("Products")).toObject();
    // Member names in ascending order, as the object keeps them.
    for (auto it = products.begin(); it != products.end(); ++it) {
        bool ok = false;
        const uint vendor = it.key().toUInt(&ok, 16);
        store_product_faq(ok && vendor <= 0xffff ? u16(vendor) : 0, it.value().toArray());
    }
    return true;
}

void faq_c::store_software_faq(const QJsonObject &entry)
{
    const int id = entry.value(QLatin1String("Id")).toVariant().toInt();
    store_faq_file(id == suite_faq_id ? get_type_name(suite_type) : shared_software_folder, entry);
}

void faq_c::store_product_faq(u16 vendor_id, const QJsonArray &entries)
{
    for (const QJsonValue value : entries) {
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        bool ok = false;
        const uint pid = entry.value(QLatin1String("Pid")).toVariant().toString().toUInt(&ok, 16);
        const u16 type = ok && pid <= 0xffff ? get_product_type(vendor_id, u16(pid)) : 0;
        store_faq_file(get_type_name(type), entry);
    }
}

void faq_c::store_faq_file(const QString &folder, const QJsonObject &entry)
{
    const QString name = get_faq_file_language(current_language()) + QStringLiteral(".ini");
    const QString path = faq_dir() + (folder.isEmpty() ? QString() : folder + u'/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    settings_file file(path);
    // Questions the server no longer lists go with the old file.
    file.clear();
    file.set_value({}, QStringLiteral("Id"), entry.value(QLatin1String("Id")).toVariant().toInt());
    file.set_value({}, QStringLiteral("Name"), entry.value(QLatin1String("Name")).toVariant().toString());
    const QJsonArray questions = entry.value(QLatin1String("Faq")).toArray();
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const QJsonObject question = questions.at(i).toObject();
        const QString group = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const char *key : {"Tags", "Title", "Answer"})
            file.set_value(group, QLatin1String(key), question.value(QLatin1String(key)).toVariant().toString());
    }
    file.sync();
}
