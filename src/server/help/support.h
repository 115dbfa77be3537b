#pragma once
// The user's support request: the form, the attachments and, when the user agrees, an archive of
// diagnostics (system reports, the suite's logs, crash dumps and the device's profiles), sent to
// the content server as one multipart form.
#include "shared/support_interfaces.h"

#include <QFuture>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

class QHttpMultiPart;
class QNetworkReply;
class server_connection_c;

class support_c : public QObject, public support_i {
    Q_OBJECT
public:
    explicit support_c(interface_i *kernel);
    /// Ends a running archiver and waits for every collecting task.
    ~support_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    bool is_busy() override { return m_busy; }
    void send(u16 product_type, QString name, QString email, QString message, QList<QString> attachments,
              bool include_logs) override;

    /// The "Data" object of the form.
    QJsonObject build_form_json() const;
    static QJsonObject devices_json();
    /// The FAQ id of the product, from its FAQ file; 319 without one.
    static int product_id_for_type(u16 type);
    QString mime_type_of(const QString &path) const;
    /// The archiver: the application folder's own when there is one, else 7zz.
    static QString archiver();

    /// The staging folder and the archive.
    static QString staging_dir();
    static QString archive_path();

protected:
    void customEvent(QEvent *event) override;

private Q_SLOTS:
    void server_reply_finish(QNetworkReply *reply);

private:
    void start_server_lookup();
    void on_lookup_host_finish();
    QHttpMultiPart *build_form(const QByteArray &encrypted_json);
    void export_profiles();
    void start_collecting();
    void start_pack_when_collected();
    // The collecting and packing tasks, run in the global pool; each works on its own files.
    static void collect_msinfo(const QString &staging);
    static void collect_dxdiag(const QString &staging, const QString &screens);
    static void collect_logs(const QString &logs, const QString &staging);
    static void collect_dumps(const QString &dumps, const QString &staging);
    /// Packs the staging folder into an archive of its user's alone, then removes the folder. The
    /// dump files whose copies the archive holds; nothing without an archive.
    static std::optional<QStringList> pack_support_archive(const QString &program, const QString &archive,
                                                           const QString &staging, const QString &dumps,
                                                           const std::atomic<bool> &stopping);
    /// Makes the staging folder anew, its user's alone.
    static bool make_staging_dir(const QString &staging);
    /// Runs the job in the global pool; its future is kept for the destructor.
    template <class F>
    void run_task(F job);
    void end_attempt();

    interface_i *m_kernel;
    std::unique_ptr<server_connection_c> m_connection;
    QMap<QString, QString> m_extension_table;
    QList<QFuture<void>> m_tasks;
    std::shared_ptr<std::atomic<bool>> m_stopping = std::make_shared<std::atomic<bool>>(false);

    bool m_busy = false;
    u16 m_product_type = 0;
    QString m_name;
    QString m_email;
    QString m_message;
    QList<QString> m_attachments;
    bool m_include_logs = false;
    bool m_archive_packed = false;
    /// The dumps that the archive of this attempt holds: they go once it is sent.
    QStringList m_packed_dumps;
    QMap<int, bool> m_marks;
};
