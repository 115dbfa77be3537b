#include "server/common/silence_limited_network.h"

#include "shared/deployment.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

silence_limited_network_c::silence_limited_network_c(QObject *parent) : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::finished, this, &silence_limited_network_c::on_finished);
}

QNetworkReply *silence_limited_network_c::createRequest(Operation operation, const QNetworkRequest &request,
                                                        QIODevice *outgoing_data)
{
    QNetworkRequest limited = request;
    if (limited.transferTimeout() == 0)
        limited.setTransferTimeout(network_silence_ms());
    QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, limited, outgoing_data);
    ++m_running;
    return reply;
}

void silence_limited_network_c::on_finished(QNetworkReply *reply)
{
    --m_running;
    // A request cut short (its limit met, or aborted) may leave its connection open, half way
    // through the server's handshake, for as long as this object lives. Dropping the cached
    // connections ends it, but also every request still running: so only once none runs, which
    // may be when a later request ends.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        m_drop_pending = true;
    if (!m_drop_pending)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_running != 0 || !m_drop_pending)
            return;
        m_drop_pending = false;
        clearConnectionCache();
    });
}
