// The main program against a content server and a streaming service that take every connection
// and never send a byte: each request of its start ends on its own error path, with its log line,
// and closes its connection.
#include "rig/content_server.h"
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// Accepts every connection and says nothing, as a server that stands still after a suspend.
class silent_server {
public:
    silent_server()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                ++accepted;
                ++open;
                const int index = int(received.size());
                received.append(QByteArray());
                QObject::connect(peer, &QTcpSocket::readyRead, peer,
                                 [this, peer, index] { received[index] += peer->readAll(); });
                QObject::connect(peer, &QTcpSocket::disconnected, peer, [this, peer, index] {
                    --open;
                    received[index].prepend("closed: ");
                    peer->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

    int accepted = 0;
    int open = 0;
    /// What each connection sent, in the order they came; "closed: " leads those closed.
    QList<QByteArray> received;

private:
    QTcpServer m_server;
};

QString log_of(const QString &folder)
{
    return rig::log_text(data_dir() + QStringLiteral("Log/") + folder + u'/');
}

struct expected_line {
    const char *folder;
    const char *line;
};

} // namespace

TEST(silent_services, every_request_of_the_start_ends_at_its_limit_on_its_error_path_and_closes_its_connection)
{
    silent_server server;
    QTemporaryDir folder;
    const QString deployment = folder.filePath(QStringLiteral("deployment.ini"));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    ASSERT_TRUE(
        rig::write_file(deployment, QStringLiteral("[Production]\nhost=%1\napi_key=%2\naes_key=%3\n"
                                                   "[Twitch]\noauth_endpoint=http://%1\napi_endpoint=http://%1\n"
                                                   "client_id=client-1\nclient_secret=secret-1\n")
                                        .arg(address, rig::test_api_key(), rig::test_aes_key())
                                        .toUtf8()));
    // A sign-in kept from an earlier run, so that the streaming client refreshes it at the start.
    ASSERT_TRUE(rig::write_file(setting_dir() + QStringLiteral("QuickdeckSettings.ini"),
                                "[Twitch]\ntoken=a-token-1\nre_token=r-token-1\n"));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEX_DEPLOYMENT"), deployment);
    environment.insert(QStringLiteral("ORVEX_NETWORK_SILENCE_MS"), QStringLiteral("1500"));
    rig::program orvex;
    ASSERT_TRUE(orvex.start(QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II"), {QStringLiteral(" 0")}, environment));

    const expected_line lines[] = {
        {"EULA", "Request EULA failed, Error : Operation canceled"},
        {"campaigns", "Network error: Operation canceled"},
        {"Banner", "server_reply_finish::Network_error: Operation canceled"},
        {"FAQ", "FAQ : request error = Operation canceled, nothing received within 1500 ms"},
        {"Auto_Update", "Auto update : request error = Operation canceled, nothing received within 1500 ms"},
        {"Quickdeck", "Twitch sign-in failed: status 0, Operation canceled"},
    };
    for (const expected_line &expected : lines)
        EXPECT_TRUE(rig::wait_until(
            [&] { return log_of(QLatin1String(expected.folder)).contains(QLatin1String(expected.line)); }, 30000))
            << expected.folder << ": " << log_of(QLatin1String(expected.folder)).toStdString();
    EXPECT_GE(server.accepted, int(std::size(lines)));
    EXPECT_TRUE(rig::wait_until([&] { return server.open == 0; }))
        << server.open << " still open: " << server.received.join("\n---\n").left(3000).toStdString();
    EXPECT_TRUE(orvex.running());
    orvex.terminate();
}
