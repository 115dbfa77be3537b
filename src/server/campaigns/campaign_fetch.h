#pragma once
// Fetches the content server's campaign list of the current language, once per call: reachability,
// host look-up, a plain GET and the checks of its reply. The campaigns overlay and the banner bar
// each take their half of the same list.
#include "server/common/server_connection.h"

#include <QJsonDocument>

/// What a client writes to its log at each step.
struct campaign_fetch_texts {
    lookup_texts lookup;
    QString ready;
    QString request_error; ///< followed by the error text
    QString unknown_url;   ///< followed by the reply's address
    QString network_error; ///< %1 the error text
    QString empty;
    QString not_json; ///< %1 the parser's text
};

class campaign_fetch_c : public server_connection_c {
    Q_OBJECT

public:
    /// The campaign list's path on the server.
    static inline const QString path = QStringLiteral("/orvex2/campaigns/%1");

    /// `echo_all` sends every line to the debug output too; otherwise only those of an empty or
    /// unreadable body.
    campaign_fetch_c(const QString &log_name, campaign_fetch_texts texts, bool echo_all, QObject *parent = nullptr);

    /// Starts one fetch; offline, or with a host that is not found, it ends without a signal.
    void start();

Q_SIGNALS:
    /// The host was found; the request goes out next.
    void looked_up();
    /// A JSON document came from the list's address.
    void listed(const QJsonDocument &document);
    /// The request was answered, but not with a JSON document from the list's address.
    void failed();

private:
    void send();
    void server_reply_finish(QNetworkReply *reply);
    void write_echoed(const QString &text);

    campaign_fetch_texts m_texts;
};
