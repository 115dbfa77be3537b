// The main program against a content server and a streaming service that take every connection
// and never send a byte: each request of its start ends on its own error path, with its log line,
// and closes its connection.
#include "rig/content_server.h"
#include "rig/files.h"
#include "rig/http_listener.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    // It takes every connection and sends nothing, as a server that stands still after a suspend.
    rig::http_listener server(false);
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
        {"FAQ", "FAQ : request error = Operation canceled\r\n"},
        {"Auto_Update", "Auto update : request error = Operation canceled\r\n"},
        {"Quickdeck", "Twitch sign-in failed: status 0, Operation canceled"},
    };
    for (const expected_line &expected : lines)
        EXPECT_TRUE(rig::wait_until(
            [&] { return log_of(QLatin1String(expected.folder)).contains(QLatin1String(expected.line)); }, 30000))
            << expected.folder << ": " << log_of(QLatin1String(expected.folder)).toStdString();
    EXPECT_GE(server.requests().size(), qsizetype(std::size(lines)));
    EXPECT_TRUE(rig::wait_until([&] { return server.open_connections() == 0; }))
        << server.open_connections() << " still open of " << server.requests().size();
    EXPECT_TRUE(orvex.running());
    orvex.terminate();
}
