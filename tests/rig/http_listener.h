#pragma once
// A loopback HTTP listener for tests: it keeps each request whole and answers it with a status (200
// unless told otherwise) and a short body, or never answers, as a server that takes a connection and
// then stands still (also through a TLS handshake, which it never answers either).
#include <QTcpServer>
#include <QTcpSocket>

namespace rig {

class http_listener {
public:
    explicit http_listener(bool answers, QByteArray status = "200 OK") : m_answers(answers), m_status(std::move(status))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                ++m_open;
                QObject::connect(peer, &QTcpSocket::disconnected, peer, [this] { --m_open; });
                m_requests.append(QByteArray());
                const qsizetype index = m_requests.size() - 1;
                QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer, index] {
                    m_requests[index] += peer->readAll();
                    if (m_answers && complete(m_requests[index]))
                        peer->write("HTTP/1.1 " + m_status +
                                    "\r\nContent-Length: 8\r\nConnection: close\r\n\r\nreport-1");
                });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    const QList<QByteArray> &requests() const { return m_requests; }
    /// The connections that the client has not closed.
    int open_connections() const { return m_open; }

    static bool complete(const QByteArray &request)
    {
        const qsizetype end = request.indexOf("\r\n\r\n");
        const qsizetype at = request.toLower().indexOf("content-length:");
        return end >= 0 && at >= 0 &&
               request.size() - end - 4 >=
                   request.mid(at + 15, request.indexOf("\r\n", at) - at - 15).trimmed().toInt();
    }

private:
    QTcpServer m_server;
    QList<QByteArray> m_requests;
    bool m_answers;
    QByteArray m_status;
    int m_open = 0;
};

}
