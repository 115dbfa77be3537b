#include "rig/content_server.h"
#include "rig/files.h"
#include "rig/wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#ifndef ORVEX_CONTENT_SERVER_SCRIPT
#error "the build names the content server's script"
#endif

namespace rig {

recorded_request::part recorded_request::named_part(const QString &name) const
{
    for (const part &p : parts)
        if (p.name == name)
            return p;
    return {};
}

content_server::content_server(const QString &aes_key)
{
    if (!aes_key.isEmpty()) {
        // Nothing new: a well-formed search answer that offers no update.
        const QJsonObject nothing_new{{QStringLiteral("Software"), QJsonObject()},
                                      {QStringLiteral("Hardware"), QJsonObject()}};
        const QJsonObject answer{
            {QStringLiteral("encrypt"), true},
            {QStringLiteral("content_type"), QStringLiteral("text/plain")},
            {QStringLiteral("body"), QString::fromUtf8(QJsonDocument(nothing_new).toJson(QJsonDocument::Compact))}};
        // In each language that the suite names in its addresses.
        for (const char *language : {"en", "de", "fr"})
            m_defaults.insert(QStringLiteral("POST /orvex2/autoupdate/") + QLatin1String(language), answer);
    }
    set_routes({});
    QStringList arguments{QStringLiteral(ORVEX_CONTENT_SERVER_SCRIPT), m_folder.path()};
    if (!aes_key.isEmpty())
        arguments << QStringLiteral("--aes-key") << aes_key;
    if (!m_process.start(QStringLiteral("python3"), arguments)) {
        m_failure = QStringLiteral("python3 did not start");
        return;
    }
    const QString port_file = m_folder.filePath(QStringLiteral("port"));
    if (wait_until([&] { return QFile::exists(port_file) || !m_process.running(); }, 60000))
        m_port = static_cast<quint16>(read_file(port_file).trimmed().toUInt());
    if (m_port == 0)
        m_failure = QStringLiteral("it named no port: ") + m_process.output();
}

::testing::AssertionResult content_server::ready() const
{
    if (m_port != 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the content server is not there: " << m_failure.toStdString();
}

content_server::~content_server()
{
    m_process.terminate(10000);
}

QString content_server::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString content_server::url(const QString &path) const
{
    return QStringLiteral("https://") + host() + path;
}

QString content_server::ca_file() const
{
    return m_folder.filePath(QStringLiteral("ca.pem"));
}

void content_server::set_routes(const QJsonObject &routes)
{
    m_routes = m_defaults;
    for (auto it = routes.begin(); it != routes.end(); ++it)
        m_routes.insert(it.key(), it.value());
    // Replaced as a whole: the server reads the table at every request.
    QSaveFile file(m_folder.filePath(QStringLiteral("routes.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(m_routes).toJson());
        file.commit();
    }
}

void content_server::route(const QString &method, const QString &path, const QJsonValue &answer)
{
    QJsonObject routes = m_routes;
    routes.insert(method + u' ' + path, answer);
    set_routes(routes);
}

QList<recorded_request> content_server::requests() const
{
    QList<recorded_request> list;
    const QList<QByteArray> lines = read_file(m_folder.filePath(QStringLiteral("requests.jsonl"))).split('\n');
    for (const QByteArray &line : lines) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty())
            continue;
        recorded_request request;
        request.method = entry.value(QLatin1String("method")).toString();
        request.path = entry.value(QLatin1String("path")).toString();
        request.query = entry.value(QLatin1String("query")).toString();
        const QJsonObject headers = entry.value(QLatin1String("headers")).toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.headers.insert(it.key(), it.value().toString());
        request.body = QByteArray::fromBase64(entry.value(QLatin1String("body_b64")).toString().toLatin1());
        request.decrypted = entry.contains(QLatin1String("plain"));
        request.plain = entry.value(QLatin1String("plain")).toString();
        const QJsonArray parts = entry.value(QLatin1String("parts")).toArray();
        for (const QJsonValue &value : parts) {
            const QJsonObject item = value.toObject();
            request.parts.append({item.value(QLatin1String("name")).toString(),
                                  item.value(QLatin1String("filename")).toString(),
                                  item.value(QLatin1String("content_type")).toString(),
                                  item.value(QLatin1String("content_disposition")).toString(),
                                  QByteArray::fromBase64(item.value(QLatin1String("data_b64")).toString().toLatin1()),
                                  item.value(QLatin1String("plain")).toString()});
        }
        list.append(request);
    }
    return list;
}

QList<recorded_request> content_server::requests(const QString &path) const
{
    QList<recorded_request> list;
    for (const recorded_request &request : requests())
        if (request.path == path)
            list.append(request);
    return list;
}

void content_server::clear_requests()
{
    QFile::remove(m_folder.filePath(QStringLiteral("requests.jsonl")));
}

QString content_server::write_deployment(const QString &api_key, const QString &aes_key, const QString &environment,
                                         const QString &ca) const
{
    const QString trusted = ca == QLatin1String("default") ? ca_file() : ca;
    const QString path = m_folder.filePath(QStringLiteral("deployment.ini"));
    const QString text = QStringLiteral("[%1]\nhost=%2\napi_key=%3\naes_key=%4\nca_file=%5\n")
                             .arg(environment, host(), api_key, aes_key, trusted);
    write_file(path, text.toUtf8());
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(path));
    return path;
}

QString test_aes_key()
{
    QString key;
    for (int i = 0; i < 256; ++i)
        key += QStringLiteral("%1").arg((i * 37 + 11) & 0xff, 2, 16, QLatin1Char('0'));
    return key;
}

QString test_api_key()
{
    return QStringLiteral("T3stKey0123456789abcdefghijABCDEFGHIJ456");
}

}
