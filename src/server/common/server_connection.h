#pragma once
// What every client of the content server shares: the environment that test.ini picks, its host
// and keys from deployment.ini, the IV, the reachability test and host look-up before a request,
// the request headers and trusted roots, the encrypted body, the reply's address check and the
// release of every reply.
#include "shared/deployment.h"

#include <QByteArray>
#include <QHash>
#include <QHostInfo>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QImage;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class log_c;

/// The content server of one client, fixed when the client is made.
struct server_environment {
    QString environment = QStringLiteral("Production");
    server_settings server; ///< host (with its port, if any), keys and the extra root
    QString path;           ///< the client's path; "%1" stands for the language code
    QByteArray iv;          ///< 16 characters of the IV alphabet

    bool configured() const { return server.configured(); }
    /// The host without its port, for the look-up.
    QString host_name() const;
    /// "https://" + host + path, with the language code for "%1".
    QUrl url(const QString &language) const;
};

/// "Production", "Staging" or "Development", as the data folder's Update/test.ini names it.
QString selected_environment();
/// Picks the environment, reads its host and keys and makes a fresh IV.
server_environment init_server_environment(const QString &path);
/// 16 characters drawn from A-Z, a-z and 0-9.
QByteArray make_iv();
/// Each pair of characters as one base-16 byte (0 when it does not parse); an odd last one alone.
QByteArray hex_string_to_bytes(const QString &text);
/// Every byte as two lowercase hex digits.
QString text_to_hex(const QByteArray &ascii);
/// The server language code of the kernel's current language.
QString current_language_code();
/// Qt's reachability, the platform's default network-information back end loaded when none is
/// (with Qt's warning when none loads); without a back end, whether any interface besides
/// loopback is up with an address.
bool network_online();
/// The reply's body; empty for one that was aborted (met its limit on silence), which has none.
QByteArray reply_body(QNetworkReply *reply);
/// Addresses compared as URLs, without regard to case.
bool same_url(const QUrl &a, const QUrl &b);

/// Deletes a reply later, on whatever path its handler leaves.
struct reply_releaser {
    void operator()(QNetworkReply *reply) const;
};
using reply_ptr = std::unique_ptr<QNetworkReply, reply_releaser>;

/// The log lines of the reachability test and the host look-up.
struct lookup_texts {
    QString looking_up; ///< empty: nothing is logged as the look-up starts
    QString offline;
    QString failed; ///< "%1" is the host

    /// "<prefix>Lookup host...", "<prefix>There are no network connection.",
    /// "<prefix>Searching....can't connect to %1".
    static lookup_texts with_prefix(const QString &prefix);
};

using header_list = QList<std::pair<QByteArray, QByteArray>>;

/// One client's side of the content server: its environment, log and network access.
class server_connection_c : public QObject {
    Q_OBJECT
public:
    /// `log_name` is the client's log folder; `echo` also sends its lines to the debug output.
    server_connection_c(const QString &path, const QString &log_name, bool echo, QObject *parent = nullptr);
    ~server_connection_c() override;

    const server_environment &environment() const { return m_environment; }
    QNetworkAccessManager *network() const { return m_network; }
    void write_log(const QString &text) const;
    log_c &log() const { return *m_log; }

    /// The client's address with the language current now.
    QUrl url() const { return m_environment.url(current_language_code()); }

    /// Reachability, then the look-up of the host. `done` runs once with true when a request may
    /// be made, with false when the attempt ended (offline or look-up failed). Without a host
    /// nothing is tried, `done` never runs and false is returned.
    bool start_lookup(const lookup_texts &texts, std::function<void(bool)> done);
    /// Whether a request may be made now: the host is on this computer or the network is up.
    /// Without a host nothing is ever sent, so the network's state is not asked (which loads Qt's
    /// network-information back end): true, and `start_lookup` says that none is configured.
    /// With one the back end is loaded, also for a host on this computer.
    bool reachable() const;

    /// A request with the client's trusted roots and these headers, in order.
    QNetworkRequest request(const QUrl &url, const header_list &headers) const;
    /// The version header and "accept-key", in the letter case given.
    header_list key_headers(const QByteArray &version_name, const QByteArray &key_name) const;
    /// "accept-iv": the IV in hex.
    QByteArray iv_header() const;

    /// Whether the AES key gives at least the 32 bytes that AES-256 needs.
    bool has_usable_key() const;
    /// Base64 of the AES-256-CBC cipher text of `plain`; empty without a usable key.
    QByteArray encrypt_body(const QByteArray &plain) const;
    /// `encrypt_body`, or empty with "<prefix>No usable AES key: nothing is sent." logged.
    QByteArray encrypt_or_refuse(const QByteArray &plain, const QString &prefix) const;
    /// Logs "<prefix>request error = " and the error when a reply has failed already.
    void note_posted(QNetworkReply *reply, const QString &prefix) const;
    /// Whether a finished reply ended without an answer of the server (refused, cut, a failed
    /// handshake, or silent past `network_silence_ms`); logs "<prefix>request error = " and its error.
    bool note_unanswered(QNetworkReply *reply, const QString &prefix) const;
    /// Base64 (strict: any stray character fails), AES-256-CBC, padding removed. Empty on
    /// any failure.
    QByteArray decrypt_body(const QByteArray &body, bool strict) const;

    /// Posts the encrypted JSON to `url` with `headers`, then "Content-Type: text/plain" and
    /// "accept-iv", and logs "<prefix>Send encode json = %1". Null, with nothing sent, without a
    /// usable key.
    QNetworkReply *build_server_request(const QUrl &url, header_list headers, const QByteArray &json,
                                        const QString &prefix);
    /// The JSON text of a reply to `build_server_request`: none when it came from another
    /// address than the client's (logged as "<prefix>Unknown server reply from url : %1 "); the
    /// server's plain "Incorrect JSON data." as it is; otherwise the decrypted body, empty when
    /// the transfer failed or the body does not decrypt.
    std::optional<QByteArray> decode_server_reply(QNetworkReply *reply, const QString &prefix) const;

    /// Whether the reply came from `expected`; logs "<text>%1 " with its address when not.
    bool reply_from(QNetworkReply *reply, const QUrl &expected, const QString &unknown_text) const;

    /// Fetches a picture over http(s), at most `max_picture_bytes` and `picture_timeout_ms`.
    /// `done` runs only while `receiver` lives, only with a picture that decoded; a fetch
    /// aborted by its caller ends silently. The reply is returned so that a caller can abort it.
    QNetworkReply *fetch_picture(const QUrl &url, QObject *receiver, std::function<void(const QImage &)> done);

    static constexpr qint64 max_picture_bytes = 8 * 1024 * 1024;
    static constexpr int picture_timeout_ms = 30000;

private Q_SLOTS:
    void lookup_done(const QHostInfo &info);

private:
    struct pending_lookup {
        lookup_texts texts;
        QString host;
        std::function<void(bool)> done;
    };

    server_environment m_environment;
    std::unique_ptr<log_c> m_log;
    bool m_echo;
    QByteArray m_key;
    const QSslConfiguration &tls() const;
    mutable std::optional<QSslConfiguration> m_tls;
    QNetworkAccessManager *m_network;
    QNetworkAccessManager *m_pictures;
    QHash<int, pending_lookup> m_lookups; ///< by look-up id
};
