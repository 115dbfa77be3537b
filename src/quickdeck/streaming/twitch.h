#pragma once
// The streaming service's client, the plug-in's own app 4097: the sign-in through the user's
// browser and a loopback listener, the tokens, the user's live state polled every 5 s while
// signed in, and the stream started and stopped by typing the streaming studio's hotkeys.
#include "quickdeck/core/setup_form_hooks.h"
#include "quickdeck/streaming/sign_in_tokens.h"
#include "quickdeck/streaming/studio_hotkeys.h"
#include "quickdeck/streaming/third_party_app_base.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkReply;
class QTcpSocket;
namespace platform {
class key_synthesizer_i;
}

class twitch_c final : public third_party_app_base_c, public streaming_app_i, public streaming_setup_owner_i {
public:
    enum sign_in_state { signed_out = 0, signed_in = 1, refresh_pending = 2 };

    twitch_c();
    ~twitch_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    bool get(QString key, QByteArray &out) override;
    /// "ConnectionPort" (qint32): the loopback port from now on, 1 to 65535; signs out.
    bool set(QString key, QByteArray value) override;

    void init(quickdeck_mgr_i *mgr) override;
    /// Whether the streaming studio is installed.
    bool is_installed() override;
    int state() override { return 1; }
    /// Signs in again with the stored tokens.
    void connect() override;
    bool start() override;
    void stop() override;

    bool is_live() override { return m_live; }
    void start_stream() override { press_studio_hotkey(QStringLiteral("startStream")); }
    void stop_stream() override { press_studio_hotkey(QStringLiteral("stopStream")); }

    /// Signs in: with the stored tokens when there are, else through the user's browser; the
    /// code is exchanged when the browser's redirect arrives.
    void login() override;
    /// Signs out, erasing the stored tokens.
    void disconnect() override;
    /// Shows the set-up wizard: 0 its introduction, 1 the confirmation of a sign-out.
    void open_setup(int mode) override;
    void release_setup_form() override;
    int setup_state() override { return state(); }
    streaming_setup_form_i *setup_form() const { return m_setup; }
    /// Told the end of each sign-in, successful or not: the setup wizard's.
    void set_login_reporter(std::function<void(bool)> reporter) { m_login_reporter = std::move(reporter); }

    int sign_in() const { return m_sign_in; }
    QString user_login() const { return m_user_login; }
    int port() const { return m_port; }
    bool listening() const { return m_listener && m_listener->isListening(); }
    bool polling() const { return m_poll_timer && m_poll_timer->isActive(); }
    const sign_in_tokens &tokens() const { return *m_tokens; }

    /// The loopback ports that a sign-in listens on, one of them.
    static const QList<int> &candidate_ports();

private:
    bool configured() const;
    /// Listens on the chosen port, or on the first free candidate; false, logged, when none is.
    bool listen();
    void build_authorize_url();
    void on_tcp_server_connect();
    void ready_read_tcp(QTcpSocket *socket);
    /// The code of a redirect's request line; empty for an error, a missing or wrong state.
    QString read_redirect_query(const QByteArray &request_line) const;
    void request_token();
    void refresh_tokens();
    void post_token_request(const QList<QPair<QString, QString>> &items, bool refreshing);
    void on_token_reply(QNetworkReply *reply, bool refreshing);
    void set_sign_in(int state);
    void query_user();
    void refresh_user_state();
    QNetworkReply *api_get(const QString &path, const QString &query = {});
    void start_polling();
    void forget_user();
    QString studio_install_location();
    /// Types the studio's hotkey of that id; while the last one's keys are held, it waits its turn.
    void press_studio_hotkey(const QString &id);
    /// Lets go the keys of the hotkey typed last, if they are still held, and types the next one waiting.
    void let_go_keys();
    /// Tells the reporter and the wizard how a sign-in ended.
    void report_login(bool signed_in);

    QString m_client_id, m_client_secret, m_token_address, m_authorize_base, m_api_base;
    std::unique_ptr<sign_in_tokens> m_tokens;
    QString m_user_login;
    bool m_live = false;
    QString m_state_value;
    QString m_code;
    QString m_authorize_url;
    int m_port = -1;
    /// The port that the user chose; -1 for any candidate.
    int m_chosen_port = -1;
    int m_sign_in = signed_out;
    QTcpServer *m_listener = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QTimer *m_poll_timer = nullptr;
    std::function<void(bool)> m_login_reporter;
    streaming_setup_form_i *m_setup = nullptr;
    studio_hotkeys m_hotkeys;
    /// The keyboard that holds a hotkey's keys until they are let go.
    std::unique_ptr<platform::key_synthesizer_i> m_keyboard;
    QList<int> m_held;
    /// The ids of the hotkeys asked for while keys were held, in order.
    QStringList m_waiting_hotkeys;
};
