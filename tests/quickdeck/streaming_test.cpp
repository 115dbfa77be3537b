// The streaming service's client against a loopback service: the sign-in through a browser that
// the test plays, the tokens kept in a Secret Service of the test's own, the user's live state,
// and the studio's hotkeys typed on a virtual desktop.
#include "platform/keyboard.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "quickdeck/streaming/twitch.h"
#include "quickdeck/wizard/twitch_setup_fm.h"
#include "quickdeck_host.h"
#include "rig/buses.h"
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/page_keys.h"
#include "rig/screenshots.h"
#include "rig/silence_limit.h"
#include "rig/wait.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "streaming_service.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <mutex>

namespace {

/// The user's browser: it takes the addresses that the client opens, and sends the service's
/// redirect to the loopback listener after a delay, in two pieces.
class browser : public QObject {
    Q_OBJECT
public:
    browser() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    /// What the redirect carries; `state` empty for the sign-in's own.
    QString query_before_state = QStringLiteral("code=a-code&scope=user%3Aread%3Aemail");
    QString state;
    int delay_ms = 0;
    QList<QUrl> opened;
    /// The redirects whose connection the client closed.
    int closed = 0;

    Q_INVOKABLE void open(const QUrl &url)
    {
        opened.append(url);
        const QUrlQuery query(url);
        const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        const QString sent_state = state.isEmpty() ? query.queryItemValue(QStringLiteral("state")) : state;
        const QByteArray line = ("GET /?" + query_before_state + "&state=" + sent_state + " HTTP/1.1\r\n").toUtf8();
        QTimer::singleShot(delay_ms, this, [this, port = redirect.port(), line] {
            auto *socket = new QTcpSocket(this);
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { ++closed; });
            QObject::connect(socket, &QTcpSocket::connected, socket, [socket, line] {
                socket->write(line.left(10));
                QTimer::singleShot(50, socket, [socket, line] {
                    if (socket->state() == QAbstractSocket::ConnectedState)
                        socket->write(line.mid(10) + "Host: localhost\r\n\r\n");
                });
            });
            socket->connectToHost(QHostAddress::LocalHost, quint16(port));
        });
    }
};

/// One Secret Service for the whole program, which the wizard's tests share: the secret store
/// keeps the session bus it first reached.
class streaming_client : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!keyring)
            keyring = std::make_unique<rig::secret_service>();
    }

    void SetUp() override
    {
        ASSERT_TRUE(keyring->ready());
        QFile::remove(quickdeck_mgr_c::settings_path());
        rig::write_file(deployment.path() + "/deployment.ini",
                        ("[Twitch]\noauth_endpoint=" + service.address() + "\napi_endpoint=" + service.address() +
                         "/\nclient_id=client-1\nclient_secret=very-secret-1\nwebsite=\n")
                            .toUtf8());
        qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(deployment.path() + "/deployment.ini"));
        make_plugin();
    }
    void TearDown() override
    {
        plugin.reset();
        qunsetenv("ORVEX_DEPLOYMENT");
    }
    void make_plugin()
    {
        plugin.reset();
        plugin.reset(new quickdeck_mgr_c);
        plugin->init();
        client = dynamic_cast<twitch_c *>(plugin->app(quickdeck_app_id::streaming_service));
        client->set_login_reporter([this](bool signed_in) { reports.append(signed_in); });
    }
    bool signs_in()
    {
        client->login();
        return rig::wait_until([&] { return client->sign_in() == twitch_c::signed_in; }, 10000);
    }
    QByteArray settings_text() const { return rig::read_file(quickdeck_mgr_c::settings_path()); }
    bool stored_by_reference() const
    {
        const settings_file file(quickdeck_mgr_c::settings_path());
        return file.value("Twitch", "token").toString() == sign_in_tokens::reference() &&
               file.value("Twitch", "re_token").toString() == sign_in_tokens::reference();
    }

    static inline std::unique_ptr<rig::secret_service> keyring;
    quickdeck_host host;
    streaming_service service;
    browser user;
    QTemporaryDir deployment;
    std::unique_ptr<quickdeck_mgr_c, void (*)(quickdeck_mgr_c *)> plugin{
        nullptr, [](quickdeck_mgr_c *mgr) { static_cast<plugin_i *>(mgr)->release(); }};
    twitch_c *client = nullptr;
    QList<bool> reports;
};

TEST_F(streaming_client, a_late_redirect_in_two_pieces_signs_in_and_the_tokens_are_kept_as_secrets)
{
    EXPECT_TRUE(client->listening());
    EXPECT_TRUE(twitch_c::candidate_ports().contains(client->port()));
    user.delay_ms = 3000;
    ASSERT_TRUE(signs_in());
    ASSERT_EQ(user.opened.size(), 1);
    const QUrlQuery asked(user.opened.first());
    EXPECT_EQ(asked.queryItemValue("client_id"), "client-1");
    EXPECT_EQ(asked.queryItemValue("response_type"), "code");
    EXPECT_EQ(asked.queryItemValue("state").size(), 36);

    ASSERT_EQ(service.requests("/oauth2/token").size(), 1);
    const QUrlQuery form(QString::fromUtf8(service.requests("/oauth2/token").first().body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "authorization_code");
    EXPECT_EQ(form.queryItemValue("code"), "a-code");
    EXPECT_EQ(form.queryItemValue("client_secret"), "very-secret-1");
    EXPECT_EQ(form.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              QStringLiteral("http://localhost:%1").arg(client->port()));
    EXPECT_FALSE(client->listening()) << "one code for a sign-in";
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_GE(host.posts(MSG_APP_STATE_CHANGED), 1);

    // The user, then the stream, asked with the access token; live.
    ASSERT_TRUE(rig::wait_until([&] { return client->is_live(); }));
    EXPECT_EQ(client->user_login(), "streamer");
    EXPECT_TRUE(service.requests("/helix/users").first().headers.contains("Bearer a-token-1"));
    EXPECT_TRUE(service.requests("/helix/streams").first().target.endsWith("user_login=streamer"));
    ASSERT_TRUE(rig::wait_until([&] { return host.posts(MSG_APP_CONNECTED) >= 1; }));
    EXPECT_TRUE(client->polling());

    // The file holds references only; the next run finds the secrets and refreshes with them.
    ASSERT_TRUE(rig::wait_until([&] { return stored_by_reference(); }));
    EXPECT_FALSE(settings_text().contains("a-token-1"));
    EXPECT_EQ(QFile::permissions(quickdeck_mgr_c::settings_path()) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "a file that may hold a token is its user's alone";
    EXPECT_FALSE(settings_text().contains("r-token-1"));
    EXPECT_TRUE(quickdeck_mgr_c::has_stored_sign_in());
    service.answers["/oauth2/token"] = {200, R"({"access_token":"a-token-2"})"};
    make_plugin();
    ASSERT_TRUE(rig::wait_until([&] { return client->sign_in() == twitch_c::signed_in; }));
    const QUrlQuery refresh(QString::fromUtf8(service.requests("/oauth2/token").last().body));
    EXPECT_EQ(refresh.queryItemValue("grant_type"), "refresh_token");
    EXPECT_EQ(refresh.queryItemValue("refresh_token"), "r-token-1");
    EXPECT_EQ(client->tokens().access, "a-token-2");
    EXPECT_EQ(client->tokens().refresh, "r-token-1") << "no new refresh token keeps the old";

    // Signing out erases them; the next sign-in goes through the browser again.
    client->disconnect();
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    EXPECT_FALSE(client->polling());
    EXPECT_FALSE(client->is_live());
    ASSERT_TRUE(rig::wait_until([&] { return !quickdeck_mgr_c::has_stored_sign_in(); }));
    user.delay_ms = 0;
    service.answers["/oauth2/token"] = {200, R"({"access_token":"a-token-3","refresh_token":"r-token-3"})"};
    ASSERT_TRUE(signs_in());
    EXPECT_EQ(user.opened.size(), 2);
}

TEST_F(streaming_client, without_a_configured_service_tokens_in_clear_are_still_their_users_alone_and_sign_nobody_in)
{
    rig::write_file(deployment.path() + "/deployment.ini", "[Twitch]\noauth_endpoint=\napi_endpoint=\nclient_id=\n");
    const QString path = quickdeck_mgr_c::settings_path();
    ASSERT_TRUE(rig::write_file(path, "[Twitch]\ntoken=a-token-1\nre_token=r-token-1\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
    make_plugin();
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "once the plug-in has started";
    ASSERT_TRUE(rig::wait_until([&] { return stored_by_reference(); })) << "the tokens go to the store";
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    EXPECT_FALSE(client->listening());
    EXPECT_TRUE(service.requests("/oauth2/token").isEmpty());
}

TEST_F(streaming_client, a_wrong_or_missing_state_or_an_error_reply_signs_nobody_in)
{
    struct row {
        QString before_state, state;
    };
    const QList<row> rows = {
        {"code=a-code", "0b6f4c1e-0000-4000-8000-000000000000"},
        {"error=access_denied&code=a-code", ""},
    };
    for (const row &r : rows) {
        user.query_before_state = r.before_state;
        user.state = r.state;
        const int closed = user.closed;
        client->login();
        // The connection is closed without an answer, and the listener takes the next one.
        ASSERT_TRUE(rig::wait_until([&] { return user.closed > closed; }));
        EXPECT_TRUE(client->listening()) << r.before_state.toStdString();
        EXPECT_TRUE(service.requests("/oauth2/token").isEmpty());
        EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    }

    // A right redirect, but the service refuses the code.
    user.query_before_state = "code=a-code";
    user.state.clear();
    service.answers["/oauth2/token"] = {400, R"({"status":400,"message":"Invalid authorization code"})"};
    client->login();
    ASSERT_TRUE(rig::wait_until([&] { return reports.size() == 1; }, 10000));
    EXPECT_EQ(reports, QList<bool>{false});
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    EXPECT_FALSE(quickdeck_mgr_c::has_stored_sign_in());
    EXPECT_TRUE(client->tokens().access.isEmpty());
    // A 2xx without an access token is no sign-in either.
    service.answers["/oauth2/token"] = {200, R"({"refresh_token":"r"})"};
    client->login();
    ASSERT_TRUE(rig::wait_until([&] { return reports.size() == 2; }, 10000));
    EXPECT_EQ(reports.last(), false);
}

TEST_F(streaming_client, a_request_line_past_8192_bytes_is_closed_unread_and_the_listener_takes_the_next)
{
    // Bytes that never end a line: the client stops buffering them and closes the connection.
    QTcpSocket endless;
    endless.connectToHost(QHostAddress::LocalHost, quint16(client->port()));
    ASSERT_TRUE(endless.waitForConnected(5000));
    endless.write(QByteArray(8193, 'x'));
    ASSERT_TRUE(rig::wait_until([&] { return endless.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(client->listening());

    // A redirect whose line ends past the bound carries no code; one just within it signs in.
    const QString code_item = QStringLiteral("&code=a-code");
    for (const qsizetype padding : {8200, 8000}) {
        user.query_before_state = QStringLiteral("pad=") + QString(padding, u'p') + code_item;
        const int closed = user.closed;
        client->login();
        if (padding > 8192) {
            ASSERT_TRUE(rig::wait_until([&] { return user.closed > closed; }));
            EXPECT_TRUE(service.requests("/oauth2/token").isEmpty());
            EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
        } else {
            ASSERT_TRUE(rig::wait_until([&] { return client->sign_in() == twitch_c::signed_in; }, 10000));
        }
    }
}

TEST_F(streaming_client, the_log_holds_no_secret_code_or_token_of_a_sign_in_or_a_refused_refresh)
{
    program_log().open(data_dir(), QStringLiteral("Quickdeck"));
    ASSERT_TRUE(signs_in());
    const QString state = QUrlQuery(user.opened.first()).queryItemValue(QStringLiteral("state"));
    ASSERT_FALSE(state.isEmpty());
    ASSERT_TRUE(rig::wait_until([&] { return stored_by_reference(); }));
    service.answers["/oauth2/token"] = {400,
                                        R"({"error":"Bad Request","status":400,"message":"Invalid refresh token"})"};
    make_plugin();
    QString log;
    ASSERT_TRUE(rig::wait_until([&] {
        log = rig::log_text(program_log().folder());
        return log.contains(QStringLiteral("Twitch sign-in failed: status 400"));
    })) << log.toStdString();
    for (const QString &secret : {QStringLiteral("very-secret-1"), QStringLiteral("a-code"), state,
                                  QStringLiteral("a-token-1"), QStringLiteral("r-token-1")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

TEST_F(streaming_client, a_token_request_that_the_service_never_answers_ends_signed_out_and_is_asked_again)
{
    program_log().open(data_dir(), QStringLiteral("Quickdeck"));
    ASSERT_TRUE(signs_in());
    ASSERT_TRUE(rig::wait_until([&] { return stored_by_reference(); }));
    const rig::silence_limit limit(1000);
    const auto working = service.answers["/oauth2/token"];
    service.answers["/oauth2/token"] = {0, {}};
    const qsizetype told = reports.size();
    make_plugin();
    ASSERT_TRUE(rig::wait_until([&] { return service.requests("/oauth2/token").size() == 2; }));
    EXPECT_EQ(client->sign_in(), twitch_c::refresh_pending);
    ASSERT_TRUE(rig::wait_until([&] { return reports.size() > told; }));
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    EXPECT_TRUE(rig::wait_until([&] { return service.open_connections() == 0; })) << "its connection is closed";
    EXPECT_TRUE(rig::log_text(program_log().folder()).contains(QStringLiteral("Twitch sign-in failed: status 0, ")))
        << rig::log_text(program_log().folder()).toStdString();
    // The refresh token never reached an answer: it is kept, and the next sign-in uses it.
    EXPECT_EQ(client->tokens().refresh, "r-token-1");
    EXPECT_TRUE(stored_by_reference());
    service.answers["/oauth2/token"] = working;
    client->login();
    EXPECT_TRUE(rig::wait_until([&] { return client->sign_in() == twitch_c::signed_in; }));
    EXPECT_EQ(service.requests("/oauth2/token").size(), 3);
}

TEST_F(streaming_client, a_secret_store_that_stands_still_leaves_the_keys_signed_out_until_it_answers)
{
    program_log().open(data_dir(), QStringLiteral("Quickdeck"));
    ASSERT_TRUE(signs_in());
    ASSERT_TRUE(rig::wait_until([&] { return stored_by_reference(); }));
    struct resumed {
        ~resumed() { keyring->resume_keyring(); }
    } resume_at_the_end;
    keyring->pause_keyring();
    sign_in_tokens tokens(quickdeck_mgr_c::settings_path(), std::chrono::milliseconds(300));
    int told = 0;
    tokens.load([&] { ++told; });
    ASSERT_TRUE(rig::wait_until([&] { return told == 1; }));
    EXPECT_FALSE(tokens.complete());
    EXPECT_TRUE(rig::log_text(program_log().folder()).contains(QStringLiteral("the streaming keys stay signed out")));
    // Its late answer is read, and told.
    keyring->resume_keyring();
    ASSERT_TRUE(rig::wait_until([&] { return told == 2; }));
    EXPECT_TRUE(tokens.complete());
    EXPECT_EQ(tokens.refresh, "r-token-1");
    EXPECT_TRUE(stored_by_reference());
}

TEST_F(streaming_client, error_replies_leave_the_user_and_the_live_state_and_a_rejected_refresh_is_cleared)
{
    ASSERT_TRUE(signs_in());
    ASSERT_TRUE(rig::wait_until([&] { return service.requests("/helix/streams").size() == 1; }));
    EXPECT_EQ(client->user_login(), "streamer");
    // Signed in again, the user's query fails: the user stays, and the stream is asked after.
    service.answers["/helix/users"] = {401, R"({"error":"Unauthorized","status":401,"message":"Invalid token"})"};
    client->connect();
    ASSERT_TRUE(rig::wait_until([&] { return service.requests("/helix/streams").size() == 2; }));
    EXPECT_EQ(service.requests("/helix/users").size(), 2);
    EXPECT_EQ(client->user_login(), "streamer") << "not a user called NaN";

    // A refresh that finds the service failing keeps the stored tokens for the next run.
    ASSERT_TRUE(rig::wait_until([&] { return stored_by_reference(); }));
    service.answers["/oauth2/token"] = {503, "{}"};
    const qsizetype told = reports.size();
    make_plugin();
    ASSERT_TRUE(rig::wait_until([&] { return reports.size() > told; }, 10000));
    EXPECT_EQ(service.requests("/oauth2/token").size(), 3);
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    EXPECT_EQ(client->tokens().refresh, "r-token-1");
    EXPECT_TRUE(stored_by_reference());

    // The stored tokens refreshed, but refused: cleared, from memory and the file.
    service.answers["/oauth2/token"] = {400,
                                        R"({"error":"Bad Request","status":400,"message":"Invalid refresh token"})"};
    make_plugin();
    ASSERT_TRUE(rig::wait_until([&] { return service.requests("/oauth2/token").size() == 4; }));
    ASSERT_TRUE(rig::wait_until([&] { return !quickdeck_mgr_c::has_stored_sign_in(); }));
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    EXPECT_TRUE(client->tokens().refresh.isEmpty());

    // A port that nothing listens on now: the candidates may be taken by other programs' sign-ins.
    const qint32 chosen = [] {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? qint32(probe.serverPort()) : 0;
    }();
    ASSERT_NE(chosen, 0);
    QByteArray port;
    EXPECT_FALSE(client->set("ConnectionPort", make_payload(qint32(0))));
    EXPECT_FALSE(client->set("ConnectionPort", make_payload(qint32(70000))));
    ASSERT_TRUE(client->set("ConnectionPort", make_payload(chosen)));
    ASSERT_TRUE(client->get("ConnectionPort", port));
    EXPECT_EQ(port, make_payload(chosen));
}

TEST_F(streaming_client, a_press_types_the_studio_hotkey_and_a_stream_reply_in_error_keeps_the_live_state)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    struct recorded {
        std::mutex lock;
        QList<QPair<int, bool>> keys;
        qsizetype count()
        {
            std::lock_guard guard(lock);
            return keys.size();
        }
    } typed;
    auto capture = platform::keyboard_capture_i::start([&](const platform::key_event &e) {
        std::lock_guard guard(typed.lock);
        typed.keys.append({e.evdev_code, e.pressed});
    });
    ASSERT_NE(capture, nullptr);

    // Without an installation there is no hotkey file, whatever lies in the current folder.
    ASSERT_TRUE(signs_in());
    client->start_stream();
    EXPECT_FALSE(client->is_installed());

    QTemporaryDir studio;
    rig::write_file(studio.path() + "/hotkeys.json", R"({"hotkeySettings":[{"id":"startStream","hotkey":["KeyQ"]},)"
                                                     R"({"id":"startStream","hotkey":["Control","Shift","KeyS"]},)"
                                                     R"({"id":"stopStream","hotkey":["Control","NoSuchKey"]}]})");
    rig::write_file(
        qEnvironmentVariable("XDG_DATA_HOME") + "/applications/studio.desktop",
        ("[Desktop Entry]\nType=Application\nName=Twitch Studio\nExec=studio\nPath=" + studio.path() + "\n").toUtf8());
    EXPECT_TRUE(client->is_installed());
    client->stop_stream();
    client->start_stream();
    ASSERT_TRUE(rig::wait_until([&] { return typed.count() == 6; }));
    const QList<QPair<int, bool>> chord = {{29, true}, {42, true}, {31, true}, {29, false}, {42, false}, {31, false}};
    EXPECT_EQ(typed.keys, chord) << "the later of two, held together, let go in order; the unknown name typed nothing";

    service.answers["/helix/streams"] = {500, "{}"};
    const int replies = host.posts(MSG_APP_CONNECTED);
    ASSERT_TRUE(rig::wait_until([&] { return host.posts(MSG_APP_CONNECTED) > replies; }, 10000));
    EXPECT_TRUE(client->is_live()) << "an error reply is not offline";
    client->disconnect();
    client->start_stream();
    user.delay_ms = 0;
    ASSERT_TRUE(signs_in());
    client->start_stream();
    ASSERT_TRUE(rig::wait_until([&] { return typed.count() == 12; }));
    EXPECT_EQ(typed.keys.mid(6), chord) << "nothing typed while signed out";

    // A second press while the keys are held waits for them to be let go, then types its own.
    client->start_stream();
    client->start_stream();
    ASSERT_TRUE(rig::wait_until([&] { return typed.count() == 24; }));
    EXPECT_EQ(typed.keys.mid(12, 6), chord);
    EXPECT_EQ(typed.keys.mid(18), chord);

    // The plug-in unloaded while the keys are held lets them go and types none that waited: a key of
    // the test's own, typed after the unloading, comes next.
    client->start_stream();
    client->start_stream();
    plugin.reset();
    const auto keyboard = platform::key_synthesizer_i::open();
    ASSERT_NE(keyboard, nullptr);
    constexpr int ev_f9 = 67;
    ASSERT_TRUE(keyboard->send(ev_f9, true));
    ASSERT_TRUE(keyboard->send(ev_f9, false));
    ASSERT_TRUE(rig::wait_until([&] {
        std::lock_guard guard(typed.lock);
        return !typed.keys.isEmpty() && typed.keys.last() == QPair<int, bool>(ev_f9, false);
    }));
    EXPECT_EQ(typed.keys.mid(24, 6), chord);
    EXPECT_EQ(typed.keys.mid(30), (QList<QPair<int, bool>>{{ev_f9, true}, {ev_f9, false}}));
}

/// The set-up wizard of the client, reached through its app's set-up as the service's card does.
class setup_wizard : public streaming_client {
protected:
    void SetUp() override
    {
        set_streaming_setup_builder(
            [](streaming_setup_owner_i *owner) -> streaming_setup_form_i * { return new twitch_setup_fm_c(owner); });
        streaming_client::SetUp();
    }
    void TearDown() override
    {
        streaming_client::TearDown();
        set_streaming_setup_builder(nullptr);
    }
    twitch_setup_fm_c *wizard() const { return static_cast<twitch_setup_fm_c *>(client->setup_form()); }
    QString page() const { return wizard()->pages()->currentWidget()->objectName(); }
    void click(const char *name)
    {
        auto *button = wizard()->findChild<QAbstractButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    /// Opens the wizard as the app's set-up does and shows it, since this host has no overlays.
    void open(int mode)
    {
        static_cast<third_party_app_function_i *>(client)->open_setup(mode);
        ASSERT_NE(wizard(), nullptr);
        wizard()->resize(749, 600);
        wizard()->show();
        wizard()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(wizard()));
        ASSERT_TRUE(rig::wait_until([&] { return wizard()->fade_effect()->opacity() == 1.0; }));
    }
    void screenshot(const QString &name)
    {
        ASSERT_TRUE(
            rig::wait_until([&] { return wizard()->fade_animation()->state() == QAbstractAnimation::Stopped; }));
        // At the size of the window's overlay area, over its dark page, as the overlays show it.
        wizard()->resize(749, 600);
        QPixmap shot(wizard()->size());
        shot.fill(QColor(13, 15, 19));
        wizard()->render(&shot, {}, {}, QWidget::DrawChildren);
        rig::save_screenshot(shot, name);
    }
};

TEST_F(setup_wizard, signs_in_through_the_tutorial_page_and_closes_itself_after_its_success)
{
    open(0);
    EXPECT_EQ(page(), QStringLiteral("tab_intro"));
    screenshot(QStringLiteral("quickdeck_wizard_intro"));
    click("btn_intro_next");
    click("btn_tutorial_back");
    click("btn_intro_next");
    EXPECT_EQ(page(), QStringLiteral("tab_tutorial"));
    screenshot(QStringLiteral("quickdeck_wizard_tutorial"));
    click("btn_twitch_login");
    ASSERT_TRUE(rig::wait_until([&] { return wizard() && page() == QLatin1String("tab_connect_success"); }, 10000));
    EXPECT_EQ(client->sign_in(), twitch_c::signed_in);
    EXPECT_EQ(wizard()->findChild<QWidget *>(QStringLiteral("wg_success"))->y(),
              int(wizard()->height() * 335.0 / 1149));
    screenshot(QStringLiteral("quickdeck_wizard_success"));
    // Gone a second later without a fade, even when the page changes within that second.
    click("btn_try_again");
    QPointer<twitch_setup_fm_c> shown = wizard();
    ASSERT_TRUE(rig::wait_until([&] { return client->setup_form() == nullptr && shown.isNull(); }));
}

TEST_F(setup_wizard, the_top_bars_run_from_violet_to_pink_through_the_toolkit_ramp)
{
    open(0);
    // Sampled across each bar: the ramp stays violet for its first half and turns pink late.
    const std::pair<double, QColor> samples[] = {
        {0.05, QColor(117, 56, 255)}, {0.25, QColor(122, 56, 250)}, {0.5, QColor(139, 58, 236)},
        {0.75, QColor(178, 61, 203)}, {0.95, QColor(233, 63, 157)},
    };
    // Each bar while its page shows: first the introduction's, then the tutorial's.
    for (const char *name : {"wg_top_bar", "wg_top_bar_2"}) {
        auto *bar = wizard()->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(bar, nullptr) << name;
        // As the wizard shows it, in the screen's pixels.
        const QImage shot = wizard()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        for (const auto &[at, expected] : samples) {
            const QPoint point = bar->mapTo(wizard(), QPoint(int(bar->width() * at), bar->height() / 2));
            const QColor seen = shot.pixelColor(QPointF(point * ratio).toPoint());
            EXPECT_LE(std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green()) +
                          std::abs(seen.blue() - expected.blue()),
                      6)
                << name << " at " << at << ": " << seen.name().toStdString();
        }
        click("btn_intro_next");
    }
}

TEST_F(setup_wizard, ctrl_tab_turns_no_page_and_signs_nobody_in_or_out)
{
    open(0);
    for (const char *next : {"", "btn_intro_next"}) {
        if (*next)
            click(next);
        const QString shown = page();
        rig::expect_ctrl_tab_turns_no_page(wizard()->pages(), wizard()->pages()->currentWidget());
        EXPECT_EQ(page(), shown);
    }
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    EXPECT_NE(client->setup_form(), nullptr);
}

TEST_F(setup_wizard, a_second_set_up_leaves_the_open_wizard_on_its_page)
{
    open(0);
    click("btn_intro_next");
    twitch_setup_fm_c *shown = wizard();
    for (int mode : {0, 1}) {
        static_cast<third_party_app_function_i *>(client)->open_setup(mode);
        EXPECT_EQ(wizard(), shown);
        EXPECT_EQ(page(), QStringLiteral("tab_tutorial")) << mode;
    }
}

TEST_F(setup_wizard, a_set_up_for_another_page_makes_the_wizard_and_shows_none)
{
    static_cast<third_party_app_function_i *>(client)->open_setup(2);
    ASSERT_NE(wizard(), nullptr);
    twitch_setup_fm_c *made = wizard();
    EXPECT_EQ(made->fade_animation()->state(), QAbstractAnimation::Stopped) << "it does not fade in";
    static_cast<third_party_app_function_i *>(client)->open_setup(0);
    EXPECT_EQ(wizard(), made);
    EXPECT_EQ(made->fade_animation()->state(), QAbstractAnimation::Stopped);
}

TEST_F(setup_wizard, a_refused_sign_in_shows_the_failure_and_try_again_returns_to_the_steps)
{
    service.answers["/oauth2/token"] = {400, R"({"status":400,"message":"Invalid authorization code"})"};
    open(0);
    click("btn_intro_next");
    click("btn_twitch_login");
    ASSERT_TRUE(rig::wait_until([&] { return page() == QLatin1String("tab_connect_fail"); }, 10000));
    // This host has no translations: the failure keeps the form's own words.
    EXPECT_TRUE(wizard()
                    ->findChild<QLabel *>(QStringLiteral("lb_connect_fail_description"))
                    ->text()
                    .startsWith(QLatin1String("Something went wrong.")));
    screenshot(QStringLiteral("quickdeck_wizard_failure"));
    click("btn_try_again");
    EXPECT_EQ(page(), QStringLiteral("tab_tutorial"));
    wizard()->show_login_result(false);
    click("btn_do_later");
    QPointer<twitch_setup_fm_c> shown = wizard();
    ASSERT_TRUE(rig::wait_until([&] { return client->setup_form() == nullptr && shown.isNull(); }));
}

TEST_F(setup_wizard, the_close_button_fades_it_out_and_the_app_forgets_it)
{
    open(0);
    click("btn_intro_next");
    click("btn_tutorial_close");
    QPointer<twitch_setup_fm_c> shown = wizard();
    EXPECT_TRUE(rig::wait_until([&] { return shown && shown->fade_effect()->opacity() < 1.0; }));
    ASSERT_TRUE(rig::wait_until([&] { return client->setup_form() == nullptr && shown.isNull(); }));
    // A new set-up makes a new wizard.
    open(0);
    EXPECT_EQ(page(), QStringLiteral("tab_intro"));
}

TEST_F(setup_wizard, escape_goes_back_from_the_tutorial_and_fades_the_introduction_out)
{
    open(0);
    click("btn_intro_next");
    ASSERT_EQ(page(), QStringLiteral("tab_tutorial"));
    // A shortcut clicks its button a moment later, as a click that shows.
    QTest::keyClick(wizard(), Qt::Key_Escape);
    ASSERT_TRUE(rig::wait_until([&] { return page() == QLatin1String("tab_intro"); }));
    EXPECT_EQ(wizard()->fade_effect()->opacity(), 1.0);

    QTest::keyClick(wizard(), Qt::Key_Escape);
    QPointer<twitch_setup_fm_c> shown = wizard();
    EXPECT_TRUE(rig::wait_until([&] { return shown && shown->fade_effect()->opacity() < 1.0; }));
    ASSERT_TRUE(rig::wait_until([&] { return client->setup_form() == nullptr && shown.isNull(); }));
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
}

TEST_F(setup_wizard, the_sign_out_confirmation_ignores_sign_in_news_and_saves_once)
{
    ASSERT_TRUE(signs_in());
    open(1);
    EXPECT_EQ(page(), QStringLiteral("tab_disconnect_confirm"));
    screenshot(QStringLiteral("quickdeck_wizard_disconnect"));
    wizard()->show_login_result(true);
    wizard()->show_login_result(false);
    EXPECT_EQ(page(), QStringLiteral("tab_disconnect_confirm"));
    click("btn_save_disconnect");
    EXPECT_EQ(client->sign_in(), twitch_c::signed_out);
    QPointer<twitch_setup_fm_c> shown = wizard();
    ASSERT_TRUE(rig::wait_until([&] { return client->setup_form() == nullptr && shown.isNull(); }));
}

TEST_F(setup_wizard, the_app_going_first_leaves_a_wizard_that_calls_it_no_more)
{
    open(0);
    QPointer<twitch_setup_fm_c> shown = wizard();
    plugin.reset();
    client = nullptr;
    EXPECT_TRUE(shown.isNull());
}

TEST(studio_hotkeys, names_stand_for_their_keys)
{
    const QList<QPair<QString, int>> rows = {{"KeyA", 30},         {"KeyJ", 36},   {"KeyK", 37},  {"KeyL", 38},
                                             {"KeyZ", 44},         {"Digit0", 11}, {"Digit1", 2}, {"Numpad0", 82},
                                             {"Numpad9", 73},      {"F1", 59},     {"F12", 88},   {"Enter", 28},
                                             {"ContextMenu", 127}, {"keya", -1},   {"F13", -1},   {"", -1}};
    for (const auto &[name, code] : rows)
        EXPECT_EQ(studio_hotkeys::key_code(name), code) << name.toStdString();
}

} // namespace

#include "streaming_test.moc"
