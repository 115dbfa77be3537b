#pragma once
// The software update client of the main program: searches the content server for newer versions
// of the suite, the device modules and the shared packages, downloads and verifies them into the
// Update folder, and tells its listeners how far it got. The kernel owns the one instance.
#include "shared/framework.h"
#include "shared/listener_list.h"
#include "shared/update_interfaces.h"
#include "update/change_log.h"
#include "update/search_reply_parser.h"
#include "update/update_books.h"
#include "update/update_processor.h"
#include "widgets/overlays/warning_overlay_fm.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QHostInfo>
#include <QNetworkInformation>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class server_connection_c;
class server_notification_c;

class auto_updater_c : public QObject,
                       public listener_mgr_i,
                       public auto_updater_i,
                       public msg_observer_i,
                       public warning_overlay_owner_i,
                       public update_processor_c::owner_i {
    Q_OBJECT
public:
    /// `kernel` null disables searching.
    explicit auto_updater_c(interface_i *kernel);
    ~auto_updater_c() override;

    // interface_i
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // auto_updater_i
    void search_update(bool force) override;
    void start_download() override;
    bool start_update() override;
    bool has_update() override;
    bool is_downloading() override { return m_curr_update_info != nullptr; }
    bool is_searching() override { return m_searching; }
    bool check_packages() override;
    void cancel_download() override;
    QDateTime last_search_time() override { return m_last_search; }

    // listener_mgr_i
    void add_listener(listener_i *listener) override { m_listeners.add(listener); }
    void remove_listener(listener_i *listener) override { m_listeners.remove(listener); }

    // msg_observer_i: 78 the user's update options changed, 73 a module was uninstalled.
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    // warning_overlay_owner_i: the download-failed warning closed; a forced search follows.
    void on_warning_overlay_close(warning_overlay_fm_c *overlay) override;
    warning_overlay_fm_c *download_failed_overlay() const { return m_download_failed_overlay; }

    // update_processor_c::owner_i: the device data are in place; a preparation failed.
    void on_device_data_updated() override;
    void on_preparation_failed() override;
    update_processor_c *processor() const { return m_processor.get(); }
    change_log_c *change_log() const { return m_change_log.get(); }

    /// The bookkeeping files, for the device cards and the update preparation.
    update_books_c &books() { return m_books; }
    const update_map &search_result() const { return m_search_result; }
    bool device_data_mode() const { return m_device_data_mode; }

    /// The search request: "System", "Software" and "Hardware".
    QJsonDocument build_search_request() const;
    /// The types whose versions the request lists.
    QList<u16> reported_product_types() const;
    /// The system code of the request; 1 on every system but the one the codes were made for.
    static int system_code(const QString &product_type, const QString &product_version);

    /// Whether the reply names the percentage of `received` of `total`; 0 without a total.
    static int progress_percent(qint64 received, qint64 total);
    /// Whether the content server can be reached now; false without one.
    bool network_online() const;
    /// The suite's version that every request names.
    QString suite_version() const { return m_suite_version; }

    /// The milliseconds that must pass between two requests of one CDN page, by its failures.
    static qint64 page_throttle_ms(int failures);

    static constexpr int event_download_started = 1000;
    static constexpr int event_download_progress = 1001;
    static constexpr int event_download_finished = 1002;
    static constexpr int event_request_page = 1003;
    static constexpr int event_abort_run = 1004;
    static constexpr int event_release_processor = 1005;
    static constexpr int event_search_result = 1006;
    static constexpr int event_notifications = 1007;

    static constexpr u32 max_retries = 5;
    static constexpr u32 max_check_failures = 2;
    static constexpr int page_timeout_ms = 20000;
    static constexpr int auto_search_interval_ms = 21600000;

protected:
    void customEvent(QEvent *event) override;

private Q_SLOTS:
    void on_auto_search_timer();
    void on_update_timer();
    void server_reply_finish(QNetworkReply *f_reply);
    void load_web_reply_finish(QNetworkReply *f_reply);
    void download_finish();

private:
    static constexpr QLatin1StringView prefix{"Auto update : "};
    static constexpr u16 suite_type = 1;
    static constexpr u16 device_data_type = 2;
    static constexpr u32 suite_notification_message = 19;

    // search
    void on_lookup_host_finish(bool found);
    void parse_search_reply(const QVariantMap &reply);
    void apply_search_result();
    /// Steps after a search that found updates: the download, where it is automatic, and the
    /// notice.
    void offer_updates();
    /// The other updates of the search that installed a kept device-data package, once it ended.
    void offer_after_device_data();
    void sanitise_reply_log(const QJsonDocument &document) const;
    void post_update_result(u16 product);
    void add_update_notification(u16 product, const QString &title, const QString &text, u32 message_id,
                                 const QString &third, const QByteArray &data);
    void on_network_reachability_changed(QNetworkInformation::Reachability reachability);
    /// Follows the platform's reachability once it is known; a run in work ends when it is lost.
    void watch_reachability();
    bool busy() const;
    template <class F>
    void notify_listeners(F &&tell);

    // download run
    void on_lookup_host_finish_before_download(bool found);
    void request_package_page();
    void on_page_timeout(QNetworkReply *reply);
    void fail_page(QNetworkReply *reply, const QString &page, bool count, bool warn);
    void start_package_download();
    void on_package_data();
    /// Judges the server's answer to a resumed download; false when the download starts again whole.
    bool check_resume(QNetworkReply *reply, update_info &record, int status, const QString &path);
    /// Opens the package file to append to or to write anew; false, the download aborted, when it can't.
    bool open_package_file(QNetworkReply *reply, const QString &path);
    /// Forgets what the record had received: its next download starts from the beginning.
    void forget_received(update_info &record);
    void on_package_progress(qint64 received, qint64 total);
    void close_package_file(bool remove);
    /// The ends of a package transfer: the resume refused, the package received whole, the transfer failed.
    void restart_full_download(update_info &record, const QString &path);
    void package_received(update_info &record, const QString &path);
    void package_failed(QNetworkReply *reply, update_info &record);
    void on_package_verified(bool ok, const QString &path, u16 product, const QString &kind,
                             const QVersionNumber &version);
    void end_run(bool ok, bool warn);
    void abort_download_run();
    void report_download_finished(bool ok);
    void show_download_failed();
    void on_download_run_finished(bool ok);
    /// Posts the suite's update result, hides the update notice and adds the "downloaded" notification.
    void announce_update_ready();
    void forget_counts(update_info *record);
    QList<QPair<QByteArray, QByteArray>> download_headers() const;

    interface_i *m_kernel;
    update_books_c m_books;
    std::unique_ptr<server_connection_c> m_connection;
    server_notification_c *m_server_notifications = nullptr;
    bool m_offline_mode = false;
    bool m_watching_reachability = false;
    QString m_suite_version;

    QNetworkAccessManager *m_page_manager = nullptr;
    QNetworkAccessManager *m_package_manager = nullptr;
    QTimer *m_update_timer = nullptr;
    QTimer *m_auto_search_timer = nullptr;

    // search
    bool m_searching = false;
    QDateTime m_last_search;
    update_map m_search_result;
    search_reply m_worker_reply;
    QFuture<void> m_search_worker;
    std::atomic<bool> m_stop_worker = false;
    /// From the start of a worker until its result has been taken on the GUI thread.
    bool m_worker_busy = false;
    QString m_change_log_link;
    QString m_change_log_hash;
    bool m_device_data_mode = false;
    /// A kept device-data package is being installed; the search's other updates wait for it.
    bool m_offer_after_device_data = false;

    // download run
    QList<update_ptr> m_download_list;
    update_ptr m_curr_update_info;
    QNetworkReply *m_package_reply = nullptr;
    std::unique_ptr<QFile> m_curr_file;
    qint64 m_total_bytes = 0;
    qint64 m_received_bytes = 0;
    qint64 m_last_progress = -1;
    qint64 m_last_progress_value = -1;
    bool m_cancel_requested = false;
    bool m_resolving_host = false;
    bool m_requesting_page = false;
    bool m_write_failed = false;
    QHash<QString, QDateTime> m_page_request_times;
    QHash<QString, int> m_page_fail_counts;
    QFuture<void> m_verify_task;
    QPointer<warning_overlay_fm_c> m_download_failed_overlay;

    // installation
    std::unique_ptr<change_log_c> m_change_log;
    std::unique_ptr<update_processor_c> m_processor;
    update_processor_c *make_processor();

    listener_list<listener_i> m_listeners;
};

template <class F>
void auto_updater_c::notify_listeners(F &&tell)
{
    m_listeners.notify([&](listener_i *listener) {
        if (auto *updater_listener = query<auto_updater_listener_i>(listener))
            tell(updater_listener);
    });
}
