#pragma once
// The frequently asked questions of the suite and of the user's devices, fetched from the content
// server and kept as one INI file for each product and language in the data folder's "faq/".
#include "shared/framework.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <memory>

class QNetworkReply;
class interface_i;
class server_connection_c;

class faq_c : public QObject {
    Q_OBJECT
public:
    explicit faq_c(interface_i *kernel);
    ~faq_c() override;

    /// Asks the server again: after a language change and after devices connected.
    void request_faq_datas();

    /// One member for each of the maker's vendor ids, each the product ids of its devices.
    QJsonObject build_faq_request_json() const;
    /// The product ids, in hex, of the live and the missing modules' types of that vendor.
    static QJsonArray product_ids_of_vendor(u16 vendor_id);

    /// Stores a decoded reply; false, storing nothing, when it has fewer than two members.
    bool store_reply(const QJsonObject &reply);

private Q_SLOTS:
    void server_reply_finish(QNetworkReply *reply);

private:
    void on_lookup_host_finish();
    void store_software_faq(const QJsonObject &entry);
    void store_product_faq(u16 vendor_id, const QJsonArray &entries);
    /// Replaces the file with the entry's id, name and questions.
    void store_faq_file(const QString &folder, const QJsonObject &entry);

    interface_i *m_kernel;
    std::unique_ptr<server_connection_c> m_connection;
};
