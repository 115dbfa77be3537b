#include "quickdeck/streaming/twitch.h"

#include "platform/installed_apps.h"
#include "platform/keyboard.h"
#include "quickdeck/core/quickdeck_mgr.h"
#include "server/common/silence_limited_network.h"
#include "shared/deployment.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"

#include <QDataStream>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QUuid>

namespace {

const QString section = QStringLiteral("Twitch");
constexpr int poll_ms = 5000;
constexpr int hold_keys_ms = 300;
/// A browser's request line is short; a longer one is nobody's redirect.
constexpr qsizetype longest_request_line = 8192;
const char *const buffer_property = "redirect_request";

QString endpoint(const QString &key)
{
    QString value = deployment_value(section, key);
    while (value.endsWith(u'/'))
        value.chop(1);
    return value;
}

QString redirect_uri(int port)
{
    return QStringLiteral("http://localhost:%1").arg(port);
}

/// A reply's body; none for one that met its limit on silence, which was aborted.
QByteArray body_of(QNetworkReply *reply)
{
    return reply->isOpen() ? reply->readAll() : QByteArray();
}

bool succeeded(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

} // namespace

const QList<int> &twitch_c::candidate_ports()
{
    static const QList<int> ports = {4368, 3548, 6974, 1264, 8468, 2546, 1843, 8425, 2354, 2158};
    return ports;
}

twitch_c::twitch_c()
    : third_party_app_base_c(QStringLiteral("Twitch Studio"), quickdeck_app_id::streaming_service,
                             {quickdeck_function_id::streaming})
{}

twitch_c::~twitch_c()
{
    // The wizard outlives this app by a moment: it must not call it.
    if (m_setup) {
        m_setup->forget_owner();
        m_setup->destroy();
        m_setup = nullptr;
    }
    if (m_poll_timer)
        m_poll_timer->stop();
    // A hotkey's keys still held are let go: the desktop would keep them pressed. Nothing waiting is typed.
    m_waiting_hotkeys.clear();
    let_go_keys();
}

void *twitch_c::query_interface(const iid &asked)
{
    if (asked == streaming_app_i::id)
        return static_cast<streaming_app_i *>(this);
    return third_party_app_base_c::query_interface(asked);
}

bool twitch_c::get(QString key, QByteArray &out)
{
    if (key == QLatin1String("ConnectionPort")) {
        out = make_payload(qint32(m_port));
        return true;
    }
    if (key == QLatin1String("Website")) {
        out = make_payload(endpoint(QStringLiteral("website")) + QStringLiteral("/broadcast/studio"));
        return true;
    }
    return false;
}

bool twitch_c::set(QString key, QByteArray value)
{
    if (key != QLatin1String("ConnectionPort"))
        return false;
    QDataStream stream(value);
    qint32 port = 0;
    stream >> port;
    if (stream.status() != QDataStream::Ok || port < 1 || port > 65535)
        return false;
    m_chosen_port = port;
    if (m_listener)
        m_listener->close();
    m_tokens->erase();
    forget_user();
    m_sign_in = signed_out;
    if (m_poll_timer)
        m_poll_timer->stop();
    if (m_listener)
        build_authorize_url();
    return true;
}

bool twitch_c::configured() const
{
    return !m_client_id.isEmpty() && !m_token_address.isEmpty();
}

void twitch_c::init(quickdeck_mgr_i *mgr)
{
    third_party_app_base_c::init(mgr);
    const QString oauth = endpoint(QStringLiteral("oauth_endpoint"));
    m_client_id = deployment_value(section, QStringLiteral("client_id"));
    m_client_secret = deployment_value(section, QStringLiteral("client_secret"));
    m_token_address = oauth.isEmpty() ? QString() : oauth + QStringLiteral("/oauth2/token");
    m_authorize_base = oauth + QStringLiteral("/oauth2/authorize?");
    m_api_base = endpoint(QStringLiteral("api_endpoint"));
    m_tokens = std::make_unique<sign_in_tokens>(quickdeck_mgr_c::settings_path());

    m_listener = new QTcpServer(this);
    m_listener->setMaxPendingConnections(30);
    QObject::connect(m_listener, &QTcpServer::newConnection, this, &twitch_c::on_tcp_server_connect);
    m_network = new silence_limited_network_c(this);
    m_poll_timer = new QTimer(this);
    m_poll_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_poll_timer, &QTimer::timeout, this, &twitch_c::refresh_user_state);

    if (configured())
        build_authorize_url();
    // The stored tokens are read whatever the configuration, so that a file that holds them in
    // clear is its user's alone from the start; only a configured client signs in with them.
    m_tokens->load([this] {
        if (configured() && m_sign_in == signed_out && m_tokens->complete()) {
            set_sign_in(refresh_pending);
            refresh_tokens();
        }
    });
}

bool twitch_c::listen()
{
    if (m_listener->isListening())
        return true;
    QList<int> ports;
    if (m_chosen_port > 0) {
        ports = {m_chosen_port};
    } else {
        // From a random candidate on, so that two suites on one machine seldom try the same first.
        const QList<int> &all = candidate_ports();
        const int first = int(QRandomGenerator::global()->bounded(all.size()));
        for (int i = 0; i < all.size(); ++i)
            ports.append(all[(first + i) % all.size()]);
    }
    for (int port : std::as_const(ports)) {
        if (m_listener->listen(QHostAddress::LocalHost, quint16(port))) {
            m_port = port;
            log_line(QStringLiteral("Twitch port : %1").arg(port));
            return true;
        }
    }
    log_line(QStringLiteral("Twitch sign-in can't listen on a loopback port: %1").arg(m_listener->errorString()));
    return false;
}

void twitch_c::build_authorize_url()
{
    if (listen())
        m_state_value = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_authorize_url = m_authorize_base + QStringLiteral("client_id=") + m_client_id + QStringLiteral("&redirect_uri=") +
                      redirect_uri(m_port) + QStringLiteral("&scope=user%3Aread%3Aemail&state=") + m_state_value +
                      QStringLiteral("&response_type=code");
}

void twitch_c::login()
{
    if (!configured()) {
        log_line(QStringLiteral("Twitch sign-in isn't configured."));
        report_login(false);
        return;
    }
    if (m_tokens->complete()) {
        set_sign_in(refresh_pending);
        refresh_tokens();
        return;
    }
    set_sign_in(signed_out);
    m_code.clear();
    build_authorize_url();
    if (!listening()) {
        report_login(false);
        return;
    }
    QDesktopServices::openUrl(QUrl(m_authorize_url));
    if (const QString home = endpoint(QStringLiteral("website")); !home.isEmpty())
        QDesktopServices::openUrl(QUrl(home));
}

void twitch_c::on_tcp_server_connect()
{
    while (QTcpSocket *socket = m_listener->nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ready_read_tcp(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void twitch_c::ready_read_tcp(QTcpSocket *socket)
{
    QByteArray request = socket->property(buffer_property).toByteArray() + socket->readAll();
    const qsizetype end = request.indexOf("\r\n");
    if (end < 0 && request.size() <= longest_request_line) {
        // The rest of the request line is still on its way.
        socket->setProperty(buffer_property, request);
        return;
    }
    const QString code = end < 0 || end > longest_request_line ? QString() : read_redirect_query(request.left(end));
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (code.isEmpty() || !m_code.isEmpty())
        return;
    // One code for a sign-in: no later connection is read.
    m_code = code;
    m_listener->close();
    request_token();
}

QString twitch_c::read_redirect_query(const QByteArray &request_line) const
{
    const QList<QByteArray> parts = request_line.split(' ');
    if (parts.size() != 3 || m_state_value.isEmpty())
        return {};
    const QUrl target(QString::fromUtf8(parts[1]));
    QString code;
    bool state_matches = false;
    for (const auto &[name, value] : QUrlQuery(target).queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("error") && code.isEmpty())
            return {};
        if (name == QLatin1String("code") && code.isEmpty())
            code = value;
        if (name == QLatin1String("state"))
            state_matches = value == m_state_value;
    }
    return state_matches ? code : QString();
}

void twitch_c::request_token()
{
    post_token_request({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                        {QStringLiteral("code"), m_code},
                        {QStringLiteral("redirect_uri"), redirect_uri(m_port)},
                        {QStringLiteral("client_id"), m_client_id},
                        {QStringLiteral("client_secret"), m_client_secret}},
                       false);
}

void twitch_c::refresh_tokens()
{
    post_token_request({{QStringLiteral("client_id"), m_client_id},
                        {QStringLiteral("client_secret"), m_client_secret},
                        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                        {QStringLiteral("refresh_token"), m_tokens->refresh}},
                       true);
}

void twitch_c::post_token_request(const QList<QPair<QString, QString>> &items, bool refreshing)
{
    QUrlQuery form;
    for (const auto &[name, value] : items)
        form.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                          QString::fromLatin1(QUrl::toPercentEncoding(value)));
    QNetworkRequest request{QUrl(m_token_address)};
    request.setTransferTimeout(network_silence_ms());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_network->post(request, form.query(QUrl::FullyEncoded).toUtf8());
    QObject::connect(reply, &QNetworkReply::finished, this,
                     [this, reply, refreshing] { on_token_reply(reply, refreshing); });
}

void twitch_c::on_token_reply(QNetworkReply *reply, bool refreshing)
{
    reply->deleteLater();
    const QJsonObject answer = QJsonDocument::fromJson(body_of(reply)).object();
    const QString access = answer.value(QStringLiteral("access_token")).toString();
    if (succeeded(reply) && !answer.contains(QStringLiteral("error")) && !access.isEmpty()) {
        m_tokens->access = access;
        // A refresh that brings no new refresh token leaves the old one good.
        if (const QString refresh = answer.value(QStringLiteral("refresh_token")).toString(); !refresh.isEmpty())
            m_tokens->refresh = refresh;
        else if (!refreshing)
            m_tokens->refresh.clear();
        m_tokens->save();
        set_sign_in(signed_in);
        query_user();
        start_polling();
    } else {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without a status the service never answered: the reason is the network's.
        log_line(status ? QStringLiteral("Twitch sign-in failed: status %1").arg(status)
                        : QStringLiteral("Twitch sign-in failed: status 0, %1").arg(reply->errorString()));
        // A refresh token that the service refused is no use again; one that never reached the
        // service, or found it failing, is kept for the next try.
        if (refreshing && (answer.contains(QStringLiteral("error")) || (status >= 400 && status < 500)))
            m_tokens->erase();
        set_sign_in(signed_out);
    }
    report_login(m_sign_in == signed_in);
}

void twitch_c::set_sign_in(int state)
{
    if (state == m_sign_in)
        return;
    m_sign_in = state;
    post_message(MSG_APP_STATE_CHANGED, make_payload(qint16(app_id())));
}

void twitch_c::disconnect()
{
    m_tokens->erase();
    forget_user();
    m_code.clear();
    m_sign_in = signed_out;
    if (m_listener)
        m_listener->close();
    if (m_poll_timer)
        m_poll_timer->stop();
    report_login(false);
    post_message(MSG_APP_STATE_CHANGED, make_payload(qint16(app_id())));
}

void twitch_c::forget_user()
{
    m_user_login.clear();
    m_live = false;
}

void twitch_c::connect()
{
    if (m_tokens && m_tokens->complete() && configured()) {
        set_sign_in(refresh_pending);
        refresh_tokens();
    } else {
        set_sign_in(signed_out);
    }
}

bool twitch_c::start()
{
    if (m_sign_in == signed_in)
        start_polling();
    return true;
}

void twitch_c::stop()
{
    if (m_poll_timer)
        m_poll_timer->stop();
}

void twitch_c::start_polling()
{
    if (m_poll_timer && !m_poll_timer->isActive())
        m_poll_timer->start(poll_ms);
}

QNetworkReply *twitch_c::api_get(const QString &path, const QString &query)
{
    QUrl url(m_api_base + path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setTransferTimeout(network_silence_ms());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + m_tokens->access.toUtf8());
    request.setRawHeader("Client-Id", m_client_id.toUtf8());
    QNetworkReply *reply = m_network->get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return reply;
}

void twitch_c::query_user()
{
    QNetworkReply *reply = api_get(QStringLiteral("/helix/users"));
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const QJsonObject answer = QJsonDocument::fromJson(body_of(reply)).object();
        // An error reply says nothing of the user: the one known stays.
        if (succeeded(reply) && !answer.isEmpty() && !answer.contains(QStringLiteral("error"))) {
            const QJsonArray users = answer.value(QStringLiteral("data")).toArray();
            m_user_login =
                users.isEmpty() ? QString() : users.last().toObject().value(QStringLiteral("login")).toString();
        }
        refresh_user_state();
    });
}

void twitch_c::refresh_user_state()
{
    if (m_user_login.isEmpty())
        return;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("user_login"), QString::fromLatin1(QUrl::toPercentEncoding(m_user_login)));
    QNetworkReply *reply = api_get(QStringLiteral("/helix/streams"), query.query(QUrl::FullyEncoded));
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const QJsonObject answer = QJsonDocument::fromJson(body_of(reply)).object();
        // An error reply says nothing of the stream: it is not taken as offline.
        if (succeeded(reply) && !answer.isEmpty() && !answer.contains(QStringLiteral("error"))) {
            const QJsonArray streams = answer.value(QStringLiteral("data")).toArray();
            m_live = !streams.isEmpty() &&
                     streams.first().toObject().value(QStringLiteral("type")).toString() == QLatin1String("live");
        }
        post_message(MSG_APP_CONNECTED, make_payload(qint16(app_id())));
    });
}

QString twitch_c::studio_install_location()
{
    for (const platform::installed_application &app : platform::installed_applications())
        if (QString::fromStdString(app.name).toUpper() == QLatin1String("TWITCH STUDIO"))
            return QString::fromStdString(app.folder);
    return {};
}

bool twitch_c::is_installed()
{
    return !studio_install_location().isEmpty();
}

void twitch_c::press_studio_hotkey(const QString &id)
{
    if (m_keyboard) {
        m_waiting_hotkeys.append(id);
        return;
    }
    if (m_sign_in != signed_in)
        return;
    const bool start = id == QLatin1String("startStream");
    m_hotkeys.load(studio_install_location());
    const std::optional<QList<int>> keys = m_hotkeys.keys(id);
    if (!keys) {
        log_line(start ? QStringLiteral("Can't find Start Stream hotkeys")
                       : QStringLiteral("Can't find Stop Stream hotkeys"),
                 start);
        return;
    }
    if (keys->contains(-1)) {
        log_line(id + QStringLiteral(" hotkeys decord failed."), start);
        return;
    }
    m_keyboard = platform::key_synthesizer_i::open();
    if (!m_keyboard) {
        log_line(QStringLiteral("Can't type the studio's hotkey: the desktop takes no keys."));
        return;
    }
    m_held = *keys;
    for (int code : std::as_const(m_held))
        m_keyboard->send(std::uint16_t(code), true);
    QTimer::singleShot(hold_keys_ms, this, &twitch_c::let_go_keys);
}

void twitch_c::let_go_keys()
{
    if (!m_keyboard)
        return;
    for (int code : std::as_const(m_held))
        m_keyboard->send(std::uint16_t(code), false);
    m_held.clear();
    m_keyboard.reset();
    while (!m_keyboard && !m_waiting_hotkeys.isEmpty())
        press_studio_hotkey(m_waiting_hotkeys.takeFirst());
}

void twitch_c::report_login(bool signed_in)
{
    if (m_login_reporter)
        m_login_reporter(signed_in);
    if (m_setup)
        m_setup->show_login_result(signed_in);
}

void twitch_c::open_setup(int mode)
{
    // An open wizard stays on its page.
    if (m_setup)
        return;
    const streaming_setup_builder build = streaming_setup_builder_now();
    m_setup = build ? build(this) : nullptr;
    if (!m_setup)
        return;
    if (mode == 0)
        m_setup->show_intro_page();
    else if (mode == 1)
        m_setup->show_disconnect_page();
}

void twitch_c::release_setup_form()
{
    if (m_setup)
        m_setup->delete_later();
    m_setup = nullptr;
}
