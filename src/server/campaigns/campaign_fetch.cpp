#include "server/campaigns/campaign_fetch.h"

#include "shared/log.h"

#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

campaign_fetch_c::campaign_fetch_c(const QString &log_name, campaign_fetch_texts texts, bool echo_all, QObject *parent)
    : server_connection_c(path, log_name, echo_all, parent), m_texts(std::move(texts))
{
    connect(network(), &QNetworkAccessManager::finished, this, &campaign_fetch_c::server_reply_finish);
}

void campaign_fetch_c::start()
{
    start_lookup(m_texts.lookup, [this](bool found) {
        if (found)
            send();
    });
}

void campaign_fetch_c::write_echoed(const QString &text)
{
    log().write(text, true);
}

void campaign_fetch_c::send()
{
    Q_EMIT looked_up();
    write_log(m_texts.ready);
    header_list headers{{"Accept", "application/json"}};
    headers += key_headers("accept-version", "accept-key");
    QNetworkRequest get = request(url(), headers);
    get.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
    QNetworkReply *reply = network()->get(get);
    if (reply->error() != QNetworkReply::NoError)
        write_log(m_texts.request_error + reply->errorString());
}

void campaign_fetch_c::server_reply_finish(QNetworkReply *reply)
{
    const reply_ptr owned(reply);
    if (!reply_from(reply, url(), m_texts.unknown_url)) {
        Q_EMIT failed();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "Network Error:" << reply->errorString();
        qDebug().noquote() << "HTTP Status Code:" << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        write_log(m_texts.network_error.arg(reply->errorString()));
        Q_EMIT failed();
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        write_echoed(m_texts.empty);
        Q_EMIT failed();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        write_echoed(m_texts.not_json.arg(error.errorString()));
        Q_EMIT failed();
        return;
    }
    Q_EMIT listed(document);
}
