#pragma once
// A loopback stand-in for the streaming service: its token address, which answers what the test
// sets, and its user and stream queries; it keeps each request whole. An answer of status 0 is
// none: the service takes the request and stands still.
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

class streaming_service {
public:
    struct answer {
        int status = 200;
        QByteArray body;
    };
    struct request {
        QByteArray method, target, headers, body;
    };

    streaming_service()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                ++m_open;
                QObject::connect(peer, &QTcpSocket::disconnected, peer, [this, peer] {
                    --m_open;
                    peer->deleteLater();
                });
                QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] { read(peer); });
            }
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    /// The requests to a path ("/oauth2/token", "/helix/users", "/helix/streams").
    QList<request> requests(const QByteArray &path) const
    {
        QList<request> found;
        for (const request &r : m_requests)
            if (r.target.split('?').first() == path)
                found.append(r);
        return found;
    }

    /// The connections that the client has not closed.
    int open_connections() const { return m_open; }

    QMap<QByteArray, answer> answers = {
        {"/oauth2/token", {200, R"({"access_token":"a-token-1","refresh_token":"r-token-1"})"}},
        {"/helix/users", {200, R"({"data":[{"login":"streamer"}]})"}},
        {"/helix/streams", {200, R"({"data":[{"type":"live"}]})"}},
    };

private:
    void read(QTcpSocket *peer)
    {
        QByteArray &bytes = m_pending[peer];
        bytes += peer->readAll();
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = bytes.left(end);
        int length = 0;
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        if (bytes.size() - end - 4 < length)
            return;
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        request r{first.value(0), first.value(1), head, bytes.mid(end + 4, length)};
        m_pending.remove(peer);
        m_requests.append(r);
        const answer a = answers.value(r.target.split('?').first(), {404, "{}"});
        if (a.status == 0)
            return;
        peer->write("HTTP/1.1 " + QByteArray::number(a.status) +
                    " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                    QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
        peer->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket *, QByteArray> m_pending;
    QList<request> m_requests;
    int m_open = 0;
};
