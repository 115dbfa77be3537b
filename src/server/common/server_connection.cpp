#include "server/common/server_connection.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator64>
#include <QSslCertificate>
#include <mutex>

#include "server/common/aes_cipher.h"
#include "server/common/silence_limited_network.h"

namespace {

const QString test_file_name = QStringLiteral("test.ini");
constexpr char iv_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int iv_length = 16;
constexpr int aes_256_key_bytes = 32;
/// The server's plain answer to a body that it could not read.
const QByteArray incorrect_json = "Incorrect JSON data.";

bool is_loopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool network_online()
{
    auto *info = QNetworkInformation::instance();
    if (!info) {
        // The platform's default back end first; where it has no service to ask (no network
        // manager on the system bus), any back end that knows the reachability.
        if (!QNetworkInformation::loadDefaultBackend() &&
            !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            qWarning("No suitable QNetworkInformation backend available.");
        else if (!(info = QNetworkInformation::instance()))
            qWarning("QNetworkInformation instance not available!");
    }
    if (info && info->supports(QNetworkInformation::Feature::Reachability))
        return info->reachability() == QNetworkInformation::Reachability::Online;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty())
            return true;
    }
    return false;
}

namespace {

void say_not_configured()
{
    static std::once_flag once;
    std::call_once(once, [] {
        log_line(
            QStringLiteral("No content server is configured in %1: nothing is sent to it.").arg(deployment_path()));
    });
}

} // namespace

QString server_environment::host_name() const
{
    return QUrl(QStringLiteral("https://") + server.host).host();
}

QUrl server_environment::url(const QString &language) const
{
    QString address = QStringLiteral("https://") + server.host + path;
    address.replace(QLatin1String("%1"), language);
    return QUrl(address, QUrl::TolerantMode);
}

QString selected_environment()
{
    const QString path = find_file(update_dir(), test_file_name);
    settings_file file(path);
    if (!file.exists())
        return QStringLiteral("Production");
    const QString section = file.value({}, QStringLiteral("section"), QStringLiteral("Production")).toString();
    if (section.compare(QLatin1String("Development"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Development");
    if (section.compare(QLatin1String("Staging"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Staging");
    return QStringLiteral("Production");
}

server_environment init_server_environment(const QString &path)
{
    server_environment environment;
    environment.environment = selected_environment();
    environment.server = content_server(environment.environment);
    environment.path = path;
    environment.iv = make_iv();
    return environment;
}

QByteArray make_iv()
{
    QByteArray iv(iv_length, Qt::Uninitialized);
    auto *random = QRandomGenerator64::global();
    for (char &c : iv)
        c = iv_alphabet[random->bounded(quint64(sizeof(iv_alphabet) - 1))];
    return iv;
}

QByteArray hex_string_to_bytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        bool ok = false;
        const uint value = text.mid(i, 2).toUInt(&ok, 16);
        bytes.append(static_cast<char>(ok ? value : 0));
    }
    return bytes;
}

QString text_to_hex(const QByteArray &ascii)
{
    return QString::fromLatin1(ascii.toHex());
}

QString current_language_code()
{
    auto *language = kernel_part<language_mgr_i>();
    return language_code(language ? language->language() : 0);
}

QByteArray reply_body(QNetworkReply *reply)
{
    return reply->isOpen() ? reply->readAll() : QByteArray();
}

bool same_url(const QUrl &a, const QUrl &b)
{
    return QUrl(a.toString().toLower()) == QUrl(b.toString().toLower());
}

void reply_releaser::operator()(QNetworkReply *reply) const
{
    if (reply)
        reply->deleteLater();
}

lookup_texts lookup_texts::with_prefix(const QString &prefix)
{
    return {prefix + QStringLiteral("Lookup host..."), prefix + QStringLiteral("There are no network connection."),
            prefix + QStringLiteral("Searching....can't connect to %1")};
}

server_connection_c::server_connection_c(const QString &path, const QString &log_name, bool echo, QObject *parent)
    : QObject(parent), m_environment(init_server_environment(path)), m_log(std::make_unique<log_c>()), m_echo(echo),
      m_network(new silence_limited_network_c(this)), m_pictures(new silence_limited_network_c(this))
{
    m_log->open(data_dir(), log_name);
    m_key = hex_string_to_bytes(m_environment.server.aes_key);
}

const QSslConfiguration &server_connection_c::tls() const
{
    // Made at the first request: a program that asks nothing loads no TLS library.
    if (!m_tls) {
        m_tls = QSslConfiguration::defaultConfiguration();
        // One more root besides the system's; peers are always verified.
        if (!m_environment.server.ca_file.isEmpty()) {
            const auto roots = QSslCertificate::fromPath(m_environment.server.ca_file);
            if (roots.isEmpty())
                write_log(QStringLiteral("No certificate in %1").arg(m_environment.server.ca_file));
            m_tls->addCaCertificates(roots);
        }
    }
    return *m_tls;
}

server_connection_c::~server_connection_c()
{
    // Replies still in flight go with their managers, before the log.
    delete m_network;
    delete m_pictures;
}

void server_connection_c::write_log(const QString &text) const
{
    m_log->write(text, m_echo);
}

bool server_connection_c::start_lookup(const lookup_texts &texts, std::function<void(bool)> done)
{
    if (!m_environment.configured()) {
        say_not_configured();
        return false;
    }
    const QString host = m_environment.host_name();
    if (!reachable()) {
        write_log(texts.offline);
        done(false);
        return false;
    }
    if (!texts.looking_up.isEmpty())
        write_log(texts.looking_up);
    // The slot form: a look-up still running when this object goes takes nothing with it, where
    // a functor's slot object would stay allocated for good.
    const int id = QHostInfo::lookupHost(host, this, SLOT(lookup_done(QHostInfo)));
    m_lookups.insert(id, {texts, host, std::move(done)});
    return true;
}

bool server_connection_c::reachable() const
{
    if (!m_environment.configured())
        return true;
    // Asked also for a host on this computer: the back end is then loaded for whoever watches it.
    const bool online = network_online();
    return online || is_loopback(m_environment.host_name());
}

void server_connection_c::lookup_done(const QHostInfo &info)
{
    const auto pending = m_lookups.take(info.lookupId());
    if (!pending.done)
        return;
    if (info.error() != QHostInfo::NoError) {
        write_log(pending.texts.failed.arg(pending.host));
        pending.done(false);
        return;
    }
    pending.done(true);
}

QNetworkRequest server_connection_c::request(const QUrl &url, const header_list &headers) const
{
    QNetworkRequest request(url);
    request.setSslConfiguration(tls());
    request.setTransferTimeout(network_silence_ms());
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

header_list server_connection_c::key_headers(const QByteArray &version_name, const QByteArray &key_name) const
{
    return {{version_name, "1"}, {key_name, m_environment.server.api_key.toUtf8()}};
}

QByteArray server_connection_c::encrypt_or_refuse(const QByteArray &plain, const QString &prefix) const
{
    QByteArray body = encrypt_body(plain);
    if (body.isEmpty())
        write_log(prefix + QStringLiteral("No usable AES key: nothing is sent."));
    return body;
}

void server_connection_c::note_posted(QNetworkReply *reply, const QString &prefix) const
{
    if (reply->error() != QNetworkReply::NoError)
        write_log(prefix + QStringLiteral("request error = ") + reply->errorString());
}

bool server_connection_c::note_unanswered(QNetworkReply *reply, const QString &prefix) const
{
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied)
        return false;
    // The line of a request already in error when it was posted, for one that ended unanswered.
    write_log(prefix + QStringLiteral("request error = ") + reply->errorString());
    return true;
}

QByteArray server_connection_c::iv_header() const
{
    return text_to_hex(m_environment.iv).toLatin1();
}

bool server_connection_c::has_usable_key() const
{
    return m_key.size() >= aes_256_key_bytes;
}

QByteArray server_connection_c::encrypt_body(const QByteArray &plain) const
{
    if (!has_usable_key())
        return {};
    return aes_cipher_c::encrypt_data(aes_cipher_c::AES_256, aes_cipher_c::CBC, plain, m_key, m_environment.iv,
                                      aes_cipher_c::PKCS7)
        .toBase64();
}

QByteArray server_connection_c::decrypt_body(const QByteArray &body, bool strict) const
{
    if (!has_usable_key())
        return {};
    const auto options = strict ? QByteArray::AbortOnBase64DecodingErrors : QByteArray::Base64Encoding;
    const auto decoded = QByteArray::fromBase64Encoding(body, options);
    if (!decoded)
        return {};
    const QByteArray plain = aes_cipher_c::decrypt_data(aes_cipher_c::AES_256, aes_cipher_c::CBC, *decoded, m_key,
                                                        m_environment.iv, aes_cipher_c::PKCS7);
    return aes_cipher_c::remove_padding(plain, aes_cipher_c::PKCS7);
}

QNetworkReply *server_connection_c::build_server_request(const QUrl &url, header_list headers, const QByteArray &json,
                                                         const QString &prefix)
{
    const QByteArray body = encrypt_or_refuse(json, prefix);
    if (body.isEmpty())
        return nullptr;
    headers.append({{"Content-Type", "text/plain"}, {"accept-iv", iv_header()}});
    QNetworkReply *reply = m_network->post(request(url, headers), body);
    write_log(prefix + QStringLiteral("Send encode json = %1").arg(QString::fromUtf8(json)));
    note_posted(reply, prefix);
    return reply;
}

std::optional<QByteArray> server_connection_c::decode_server_reply(QNetworkReply *reply, const QString &prefix) const
{
    if (!reply_from(reply, url(), prefix + QStringLiteral("Unknown server reply from url : ")))
        return std::nullopt;
    // A transfer that failed may have left half a body; an answer of the server, whatever its
    // status, is judged by its body.
    if (note_unanswered(reply, prefix))
        return QByteArray();
    const QByteArray body = reply_body(reply);
    if (body == incorrect_json)
        return body;
    return decrypt_body(body, false);
}

bool server_connection_c::reply_from(QNetworkReply *reply, const QUrl &expected, const QString &unknown_text) const
{
    if (same_url(reply->url(), expected))
        return true;
    write_log(unknown_text + reply->url().toString() + u' ');
    return false;
}

QNetworkReply *server_connection_c::fetch_picture(const QUrl &url, QObject *receiver,
                                                  std::function<void(const QImage &)> done)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return nullptr;
    QNetworkRequest picture_request = request(url, {});
    picture_request.setTransferTimeout(picture_timeout_ms);
    QNetworkReply *reply = m_pictures->get(picture_request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > max_picture_bytes || total > max_picture_bytes)
            reply->abort();
    });
    QPointer<QObject> alive(receiver);
    connect(reply, &QNetworkReply::finished, this, [reply, alive, done = std::move(done)] {
        reply_ptr owned(reply);
        if (!alive || reply->error() != QNetworkReply::NoError)
            return;
        const QImage picture = QImage::fromData(reply->readAll());
        if (!picture.isNull())
            done(picture);
    });
    return reply;
}
