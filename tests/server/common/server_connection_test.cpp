// The pieces that every content client shares, against the loopback content server.
#include "rig/content_server.h"
#include "rig/files.h"
#include "rig/pictures.h"
#include "rig/qt_messages.h"
#include "rig/silence_limit.h"
#include "rig/wait.h"
#include "server/common/cache_file.h"
#include "server/common/link_check.h"
#include "server/common/server_connection.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

/// One loopback server for the file: its certificates take a moment to make.
rig::content_server &server()
{
    static rig::content_server instance(rig::test_aes_key());
    return instance;
}

class server_connection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server().ready());
        server().set_routes({});
        server().clear_requests();
        server().write_deployment(rig::test_api_key(), rig::test_aes_key());
        QFile::remove(update_dir() + QStringLiteral("test.ini"));
    }
    void TearDown() override { qunsetenv("ORVEX_DEPLOYMENT"); }

    /// Posts the body and waits for the reply.
    static reply_ptr post(server_connection_c &connection, const QUrl &url, const QByteArray &body,
                          const header_list &headers = {})
    {
        reply_ptr reply(connection.network()->post(connection.request(url, headers), body));
        rig::wait_until([&] { return reply->isFinished(); });
        return reply;
    }
};

TEST_F(server_connection, test_ini_picks_the_environment_without_regard_to_case)
{
    struct row {
        const char *section;
        const char *environment;
    };
    for (const row &r : {row{"staging", "Staging"}, row{"DEVELOPMENT", "Development"}, row{"Production", "Production"},
                         row{"", "Production"}, row{"nightly", "Production"}}) {
        SCOPED_TRACE(r.section);
        rig::write_file(update_dir() + QStringLiteral("test.ini"), QByteArray("section=") + r.section + '\n');
        EXPECT_EQ(selected_environment(), QLatin1String(r.environment));
    }
    QFile::remove(update_dir() + QStringLiteral("test.ini"));
    EXPECT_EQ(selected_environment(), QLatin1String("Production"));

    // The chosen group of deployment.ini gives host and keys; the others stay unused.
    server().write_deployment(QStringLiteral("stagingkey"), rig::test_aes_key(), QStringLiteral("Staging"));
    EXPECT_FALSE(init_server_environment(QStringLiteral("/x")).configured());
    rig::write_file(update_dir() + QStringLiteral("test.ini"), "section=Staging\n");
    const server_environment staging = init_server_environment(QStringLiteral("/faq/%1"));
    EXPECT_EQ(staging.environment, QLatin1String("Staging"));
    EXPECT_EQ(staging.server.api_key, QLatin1String("stagingkey"));
    EXPECT_EQ(staging.url(QStringLiteral("de")), QUrl(server().url(QStringLiteral("/faq/de"))));
    EXPECT_EQ(staging.host_name(), QLatin1String("127.0.0.1"));
}

TEST_F(server_connection, hex_helpers_and_ivs)
{
    EXPECT_EQ(hex_string_to_bytes(QStringLiteral("00ff1A7")).toHex(), QByteArray("00ff1a07"));
    EXPECT_EQ(hex_string_to_bytes(QStringLiteral("zz10")).toHex(), QByteArray("0010"));
    EXPECT_EQ(hex_string_to_bytes(rig::test_aes_key()).size(), 256);
    EXPECT_EQ(text_to_hex("AZ09"), QLatin1String("415a3039"));

    const QByteArray iv = make_iv();
    ASSERT_EQ(iv.size(), 16);
    for (char c : iv)
        EXPECT_TRUE(QChar::fromLatin1(c).isLetterOrNumber() && c < 127) << c;
    server_connection_c first(QStringLiteral("/a"), QStringLiteral("first"), false);
    server_connection_c second(QStringLiteral("/a"), QStringLiteral("second"), false);
    EXPECT_NE(first.environment().iv, second.environment().iv);
    EXPECT_EQ(first.iv_header(), first.iv_header());
    EXPECT_EQ(first.iv_header().size(), 32);
}

TEST_F(server_connection, compares_addresses_as_urls_without_regard_to_case)
{
    EXPECT_TRUE(same_url(QUrl(QStringLiteral("https://Host:1/orvex2/FAQ/en")),
                         QUrl(QStringLiteral("https://host:1/orvex2/faq/en"))));
    EXPECT_FALSE(same_url(QUrl(QStringLiteral("https://host:1/orvex2/faq/de")),
                          QUrl(QStringLiteral("https://host:1/orvex2/faq/en"))));
    EXPECT_FALSE(same_url(QUrl(QStringLiteral("https://host:2/a")), QUrl(QStringLiteral("https://host:1/a"))));
}

TEST_F(server_connection, the_server_reads_what_it_sends_and_it_reads_what_the_server_sends)
{
    server_connection_c connection(QStringLiteral("/orvex2/support/faq/%1"), QStringLiteral("FAQ"), false);
    ASSERT_TRUE(connection.has_usable_key());
    server().route(QStringLiteral("POST"), QStringLiteral("/orvex2/support/faq/en"),
                   QJsonObject{{QStringLiteral("body"), QStringLiteral("{\"Software\":[1],\"x\":2}")},
                               {QStringLiteral("encrypt"), true}});
    const QByteArray body = connection.encrypt_body("{\"1a2b\":[]}");
    reply_ptr reply = post(connection, connection.url(), body,
                           {{"Content-Type", "text/plain"}, {"accept-iv", connection.iv_header()}});
    ASSERT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(connection.decrypt_body(reply->readAll(), true), QByteArray("{\"Software\":[1],\"x\":2}"));

    const auto requests = server().requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].decrypted);
    EXPECT_EQ(requests[0].plain, QLatin1String("{\"1a2b\":[]}"));
}

TEST_F(server_connection, decrypting_fails_cleanly)
{
    server_connection_c connection(QStringLiteral("/a"), QStringLiteral("FAQ"), false);
    const QByteArray body = connection.encrypt_body("{\"a\":1}");
    EXPECT_EQ(connection.decrypt_body(body, true), QByteArray("{\"a\":1}"));
    // Lenient Base64 skips stray characters; strict refuses them.
    EXPECT_EQ(connection.decrypt_body(body.left(4) + "\n" + body.mid(4), false), QByteArray("{\"a\":1}"));
    EXPECT_TRUE(connection.decrypt_body(body.left(4) + "!" + body.mid(4), true).isEmpty());
    // A truncated text is a partial block.
    const QByteArray longer = QByteArray::fromBase64(connection.encrypt_body(QByteArray(40, 'a')));
    EXPECT_TRUE(connection.decrypt_body(longer.left(20).toBase64(), false).isEmpty());
    EXPECT_TRUE(connection.decrypt_body("Incorrect JSON data.", false).size() < 16);
}

TEST_F(server_connection, without_a_usable_key_nothing_is_encrypted)
{
    for (const QString &key : {QString(), QStringLiteral("00112233")}) {
        server().write_deployment(rig::test_api_key(), key);
        server_connection_c connection(QStringLiteral("/a"), QStringLiteral("FAQ"), false);
        EXPECT_FALSE(connection.has_usable_key());
        EXPECT_TRUE(connection.encrypt_body("{\"a\":1}").isEmpty());
        EXPECT_TRUE(connection.decrypt_body("AAAAAAAAAAAAAAAAAAAAAA==", false).isEmpty());
    }
}

TEST_F(server_connection, a_loopback_host_is_looked_up_without_its_port)
{
    server_connection_c connection(QStringLiteral("/a"), QStringLiteral("lookup"), false);
    int ready = 0;
    EXPECT_TRUE(connection.start_lookup(lookup_texts::with_prefix(QStringLiteral("T : ")),
                                        [&](bool ok) { ready += ok ? 1 : 100; }));
    ASSERT_TRUE(rig::wait_until([&] { return ready != 0; }));
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(rig::log_text(connection.log().folder()).contains(QLatin1String("T : Lookup host...")));
}

TEST_F(server_connection, a_look_up_still_running_when_the_connection_goes_ends_with_it)
{
    // Under the leak checker a look-up that outlives its connection must leave nothing behind.
    bool called = false;
    {
        server_connection_c connection(QStringLiteral("/a"), QStringLiteral("lookup"), false);
        EXPECT_TRUE(connection.start_lookup(lookup_texts::with_prefix(QStringLiteral("T : ")),
                                            [&called, text = QString(256, QLatin1Char('x'))](bool) { called = true; }));
    }
    // A second look-up of the same host ends after the first one's would have.
    server_connection_c later(QStringLiteral("/a"), QStringLiteral("lookup"), false);
    bool ready = false;
    later.start_lookup(lookup_texts::with_prefix(QStringLiteral("T : ")), [&](bool) { ready = true; });
    ASSERT_TRUE(rig::wait_until([&] { return ready; }));
    EXPECT_FALSE(called);
}

TEST_F(server_connection, a_host_that_does_not_resolve_ends_the_attempt)
{
    const QString path = server().folder() + QStringLiteral("/nowhere.ini");
    rig::write_file(path, "[Production]\nhost=nowhere.invalid:443\n");
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(path));
    server_connection_c connection(QStringLiteral("/a"), QStringLiteral("nowhere"), false);
    int result = -1;
    // Offline machines end at once; the others after a failed look-up.
    connection.start_lookup(lookup_texts::with_prefix(QStringLiteral("T : ")), [&](bool ok) { result = ok; });
    ASSERT_TRUE(rig::wait_until([&] { return result != -1; }, 60000));
    EXPECT_EQ(result, 0);
    const QString log = rig::log_text(connection.log().folder());
    EXPECT_TRUE(log.contains(QLatin1String("T : Searching....can't connect to nowhere.invalid")) ||
                log.contains(QLatin1String("T : There are no network connection.")))
        << log.toStdString();
}

TEST_F(server_connection, without_a_host_nothing_is_tried)
{
    const QString path = server().folder() + QStringLiteral("/empty.ini");
    rig::write_file(path, "[Production]\nhost=\n");
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(path));
    server_connection_c connection(QStringLiteral("/a"), QStringLiteral("empty"), false);
    bool called = false;
    EXPECT_FALSE(
        connection.start_lookup(lookup_texts::with_prefix(QStringLiteral("T : ")), [&](bool) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(rig::log_text(connection.log().folder()).contains(QLatin1String("T : ")));
}

TEST_F(server_connection, an_untrusted_certificate_fails_the_request)
{
    server().write_deployment(rig::test_api_key(), rig::test_aes_key(), QStringLiteral("Production"), QString());
    server_connection_c connection(QStringLiteral("/a"), QStringLiteral("untrusted"), false);
    server().route(QStringLiteral("POST"), QStringLiteral("/a"), QJsonObject{{QStringLiteral("body"), "{}"}});
    reply_ptr reply = post(connection, connection.url(), "x", {{"Content-Type", "text/plain"}});
    EXPECT_EQ(reply->error(), QNetworkReply::SslHandshakeFailedError);
    EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(server_connection, pictures_come_over_https_bounded_in_size_and_only_to_a_live_receiver)
{
    const QByteArray png = rig::png_of({4, 3}, Qt::red);
    server().route(QStringLiteral("GET"), QStringLiteral("/p.png"),
                   QJsonObject{{QStringLiteral("body_b64"), QString::fromLatin1(png.toBase64())},
                               {QStringLiteral("content_type"), QStringLiteral("image/png")}});
    server().route(QStringLiteral("GET"), QStringLiteral("/big.png"),
                   QJsonObject{{QStringLiteral("body"), QString(9 * 1024 * 1024, u'x')}});
    server_connection_c connection(QStringLiteral("/a"), QStringLiteral("pictures"), false);

    QObject receiver;
    QImage got;
    QNetworkReply *reply = connection.fetch_picture(QUrl(server().url(QStringLiteral("/p.png"))), &receiver,
                                                    [&](const QImage &picture) { got = picture; });
    ASSERT_TRUE(reply);
    ASSERT_TRUE(rig::wait_until([&] { return !got.isNull(); }));
    EXPECT_EQ(got.size(), QSize(4, 3));

    bool called = false;
    QPointer<QNetworkReply> big = connection.fetch_picture(QUrl(server().url(QStringLiteral("/big.png"))), &receiver,
                                                           [&](const QImage &) { called = true; });
    ASSERT_TRUE(rig::wait_until([&] { return !big; }));
    EXPECT_FALSE(called);

    auto late_receiver = std::make_unique<QObject>();
    QPointer<QNetworkReply> late = connection.fetch_picture(
        QUrl(server().url(QStringLiteral("/p.png"))), late_receiver.get(), [&](const QImage &) { called = true; });
    late_receiver.reset();
    ASSERT_TRUE(rig::wait_until([&] { return !late; }));
    EXPECT_FALSE(called);

    for (const char *refused : {"file:///etc/hostname", "ftp://127.0.0.1/p.png", "data:image/png;base64,AAAA", ""})
        EXPECT_EQ(connection.fetch_picture(QUrl(QLatin1String(refused)), &receiver, [](const QImage &) {}), nullptr)
            << refused;
}

TEST(link_check, only_web_and_mail_links_are_opened)
{
    struct row {
        const char *link;
        bool openable;
    };
    for (const row &r :
         {row{"https://example.com/a?b=1", true}, row{"HTTP://example.com", true}, row{"mailto:help@example.com", true},
          row{"file:///etc/passwd", false}, row{"javascript:alert(1)", false}, row{"smb://host/share", false},
          row{"example.com", false}, row{"https://", false}, row{"mailto:", false}, row{"", false}}) {
        SCOPED_TRACE(r.link);
        EXPECT_EQ(is_openable_link(QUrl(QString::fromLatin1(r.link))), r.openable);
    }
    EXPECT_FALSE(open_link(QUrl(QStringLiteral("file:///etc/passwd"))));
}

TEST(cache_file, replaces_the_whole_file_or_nothing)
{
    const QString folder = data_dir() + QStringLiteral("cache_test/");
    const QString path = folder + QStringLiteral("sub/list.json");
    ASSERT_TRUE(store_json_file(path, QJsonDocument::fromJson("[1,2]")));
    EXPECT_EQ(QJsonDocument::fromJson(rig::read_file(path)), QJsonDocument::fromJson("[1,2]"));
    ASSERT_TRUE(store_cache_file(path, "new"));
    EXPECT_EQ(rig::read_file(path), QByteArray("new"));
    // A folder in the way of the file: the write fails and nothing else is touched.
    QDir().mkpath(folder + QStringLiteral("blocked.json"));
    EXPECT_FALSE(store_cache_file(folder + QStringLiteral("blocked.json"), "x"));
    EXPECT_EQ(QDir(folder + QStringLiteral("sub")).entryList(QDir::Files), QStringList{QStringLiteral("list.json")});
    QDir(folder).removeRecursively();
}

} // namespace

TEST_F(server_connection, a_reply_that_stood_still_past_its_limit_ends_on_the_network_error_path_with_its_line)
{
    const rig::silence_limit limit(300);
    server_connection_c connection(QStringLiteral("/a"), QStringLiteral("silent"), false);
    server().route(QStringLiteral("POST"), QStringLiteral("/a"),
                   QJsonObject{{QStringLiteral("body"), "{}"}, {QStringLiteral("delay_ms"), 5000}});
    reply_ptr reply = post(connection, connection.url(), "x", {{"Content-Type", "text/plain"}});
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(connection.decode_server_reply(reply.get(), QStringLiteral("T : ")), QByteArray());
    const QStringList lines = rig::log_text(connection.log().folder()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // The line of a request in error, as it stands: the error's own text and nothing more.
    EXPECT_TRUE(lines.last().trimmed().endsWith(QLatin1String("T : request error = Operation canceled")))
        << lines.last().toStdString();
}
