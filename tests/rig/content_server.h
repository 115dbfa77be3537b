#pragma once
#include "rig/program.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rig {

/// One request that the content server received.
struct recorded_request {
    struct part {
        QString name;
        QString filename;
        QString content_type;
        QString content_disposition;
        QByteArray data;
        QString plain; ///< decrypted data, when it could be
    };

    QString method;
    QString path;
    QString query;
    QMap<QString, QString> headers; ///< names in lower case
    QByteArray body;
    QString plain; ///< the decrypted body, when the request was encrypted with the server's key
    bool decrypted = false;
    QList<part> parts;

    QString header(const QString &name) const { return headers.value(name.toLower()); }
    /// The first part of that name, or an empty one.
    part named_part(const QString &name) const;
};

/// The loopback HTTPS content server (tests/rig/content_server.py): a root and certificate of
/// its own for each run, answers from a table of routes, every request recorded. It is stopped
/// by its process id when the object goes.
class content_server {
public:
    /// `aes_key` is the key text of the deployment (hex); the server uses its first 32 bytes.
    explicit content_server(const QString &aes_key = {});
    ~content_server();

    /// Fails with what the server said when it could not start.
    ::testing::AssertionResult ready() const;
    quint16 port() const { return m_port; }
    /// "127.0.0.1:<port>", as deployment.ini names a host.
    QString host() const;
    QString url(const QString &path) const;
    /// The root that signed the server's certificate.
    QString ca_file() const;
    QString folder() const { return m_folder.path(); }

    /// Answers by "METHOD /path" (see content_server.py). Replaces the whole table but for the
    /// defaults that it doesn't name: a server with a key answers the suite's update search, in
    /// each language, with a reply that offers nothing new, as the real one does on most days.
    void set_routes(const QJsonObject &routes);
    /// Adds or replaces one route; `answer` is an object, or an array answered in turn.
    void route(const QString &method, const QString &path, const QJsonValue &answer);
    QJsonObject routes() const { return m_routes; }

    QList<recorded_request> requests() const;
    /// The requests of one path.
    QList<recorded_request> requests(const QString &path) const;
    /// Forgets what was recorded.
    void clear_requests();

    /// Writes a deployment.ini naming this server in `environment` (and nothing else), and
    /// points ORVEX_DEPLOYMENT at it. `ca` empty trusts no extra root.
    QString write_deployment(const QString &api_key, const QString &aes_key,
                             const QString &environment = QStringLiteral("Production"),
                             const QString &ca = QStringLiteral("default")) const;

private:
    QTemporaryDir m_folder;
    program m_process;
    quint16 m_port = 0;
    QString m_failure;
    QJsonObject m_defaults;
    QJsonObject m_routes;
};

/// 512 hex digits of a test key and a 40-character API key.
QString test_aes_key();
QString test_api_key();

}
