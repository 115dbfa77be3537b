#pragma once
// The release notes of the suite and its device modules: kept in the data folder's ChangeLog/ and
// fetched again only when a search names a new hash for them; message 22 opens their overlay.
#include "shared/framework.h"
#include "update/change_log_overlay_fm.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QNetworkReply;
class server_connection_c;

class change_log_c : public QObject, public msg_observer_i, public change_log_overlay_owner_i {
    Q_OBJECT
public:
    change_log_c();
    ~change_log_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    /// The link and hash of the latest search reply.
    void set_release_notes(const QString &link, const QString &hash);
    /// Fetches the notes unless those stored carry this hash.
    void check_release_notes();

    // msg_observer_i: 22 shows the change log of a product type.
    void on_msg_notify(u32 msg_id, QByteArray payload) override;
    // change_log_overlay_owner_i
    void on_overlay_closed() override;

    change_log_overlay_fm_c *overlay() const { return m_overlay; }
    static QString notes_path();
    static QString hash_path();

private:
    void request_release_notes();
    void server_reply_finish(QNetworkReply *reply);

    std::unique_ptr<server_connection_c> m_connection;
    QPointer<change_log_overlay_fm_c> m_overlay;
    QString m_hash;
    QString m_link;
};
