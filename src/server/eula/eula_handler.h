#pragma once
// The licence agreement: fetched from the content server, cached in the data folder's "EULA/",
// the user's answer remembered for the cached release, and the overlay that asks for it.
#include <QObject>
#include <QPointer>
#include <memory>

class QNetworkReply;
class eula_overlay_fm_c;
class interface_i;
class server_connection_c;

class eula_handler_c : public QObject {
    Q_OBJECT
public:
    /// Loads the cached agreement and the stored answer; sends nothing.
    explicit eula_handler_c(interface_i *kernel, QObject *parent = nullptr);
    ~eula_handler_c() override;

    /// Starts this run's check with the server.
    void request_eula_datas();

    /// The server answered in this run: the cached release is current, or a new one was stored.
    bool is_checked() const { return m_checked; }
    /// The user accepted the cached release.
    bool is_agreed() const { return m_agreed; }
    bool is_overlay_open() const;
    /// Whether the server can be asked at all.
    bool is_configured() const;

    /// Opens the overlay unless one is open.
    void show_eula_overlay();
    /// The user's answer from the overlay.
    void save_confirmation(bool agree);

    QString release() const { return m_release; }
    QString content() const { return m_content; }

Q_SIGNALS:
    /// After a 404 (with the stored answer), after a new agreement was stored (false) and after
    /// the user's answer.
    void EULA_confirm_finish(bool f_agree);

private Q_SLOTS:
    void server_reply_finish(QNetworkReply *f_reply);

private:
    void on_lookup_host_finish();
    /// Reads eula.json; true when it holds a release and a text.
    bool load_cache();
    void load_state();

    interface_i *m_kernel;
    std::unique_ptr<server_connection_c> m_connection;
    QPointer<eula_overlay_fm_c> m_overlay;
    QString m_release;
    QString m_content;
    bool m_checked = false;
    bool m_agreed = false;
};
