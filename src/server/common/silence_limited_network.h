#pragma once
// The network access of the suite's clients: every request has a limit on silence, and the
// connection of a request that met it is closed.
#include <QNetworkAccessManager>

class silence_limited_network_c : public QNetworkAccessManager {
public:
    explicit silence_limited_network_c(QObject *parent = nullptr);

protected:
    /// A request without a transfer time-out of its own gets `network_silence_ms`.
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoing_data) override;

private:
    void on_finished(QNetworkReply *reply);

    int m_running = 0;
    /// A request was cut short since the cached connections were last dropped.
    bool m_drop_pending = false;
};
