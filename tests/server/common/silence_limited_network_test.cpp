// The suite's network access against loopback peers that take a connection and stand still.
#include "rig/http_listener.h"
#include "rig/wait.h"
#include "server/common/silence_limited_network.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

/// A peer that takes one request and answers it only when told.
class held_answer {
public:
    held_answer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection())
                m_peer = peer;
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    bool connected() const { return !m_peer.isNull(); }
    void answer() { m_peer->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"); }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
};

} // namespace

TEST(silence_limited_network, a_request_cut_while_another_runs_has_its_connection_closed_once_that_one_has_ended)
{
    rig::http_listener silent(false);
    held_answer slow;
    silence_limited_network_c network;

    // Cut at its limit half way through the handshake, while the slow one still runs.
    QNetworkRequest cut(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(silent.port())));
    cut.setTransferTimeout(300);
    std::unique_ptr<QNetworkReply> cut_reply(network.get(cut));
    std::unique_ptr<QNetworkReply> slow_reply(
        network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(slow.port())))));
    ASSERT_TRUE(rig::wait_until([&] { return cut_reply->isFinished() && slow.connected(); }));
    EXPECT_EQ(cut_reply->error(), QNetworkReply::OperationCanceledError);
    // A turn of the event loop, in which a running request must not lose its connection.
    ASSERT_TRUE(rig::wait_until([&] { return silent.requests().size() == 1; }));
    EXPECT_FALSE(slow_reply->isFinished());

    slow.answer();
    ASSERT_TRUE(rig::wait_until([&] { return slow_reply->isFinished(); }));
    EXPECT_EQ(slow_reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(slow_reply->readAll(), "ok");
    EXPECT_TRUE(rig::wait_until([&] { return silent.open_connections() == 0; }, 5000))
        << "the cut request's connection is still open";
}
