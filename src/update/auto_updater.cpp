#include "update/auto_updater.h"
#include "server/common/server_connection.h"
#include "server/notifications/server_notification.h"
#include "shared/custom_event.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/overlay_interfaces.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "shared/settings_interfaces.h"
#include "update/package_check.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString autoupdate_path = QStringLiteral("/orvex2/autoupdate/%1");
const QString prefix = QStringLiteral("Auto update : ");
constexpr u16 suite_type = 1;
constexpr u16 device_data_type = 2;
constexpr u32 suite_notification_message = 19;
constexpr qint32 update_result_code = 19;

// Translated texts of the update notifications and the download-failed warning.
constexpr u32 text_update_title = 127;
constexpr u32 text_update_text = 128;
constexpr u32 text_update_action = 129;
constexpr u32 text_downloaded_title = 1157;
constexpr u32 text_downloaded_text = 1159;
constexpr u32 text_downloaded_action = 1160;
constexpr u32 text_failed_button = 1316;
constexpr u32 text_failed_description = 1445;
constexpr u32 text_failed_title = 1482;

void write_log(const QString &text)
{
    write_update_log(text);
}

QString hex_name(u16 id)
{
    return QString::number(id, 16).toUpper();
}

bool is_https(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

/// The two members of an update option message: the option and its value.
bool read_option(const QByteArray &payload, qint8 &option, bool &value)
{
    QDataStream stream(payload);
    stream >> option >> value;
    return stream.status() == QDataStream::Ok;
}

} // namespace

auto_updater_c::auto_updater_c(interface_i *kernel) : m_kernel(kernel), m_books(update_dir())
{
    m_suite_version = get_dll_version(suite_type);
    if (m_suite_version.isEmpty())
        m_suite_version = QStringLiteral("1.0.0.0");
    m_connection = std::make_unique<server_connection_c>(autoupdate_path, QStringLiteral("Auto_Update"), false);
    m_change_log = std::make_unique<change_log_c>();
    m_server_notifications = new server_notification_c();
    m_server_notifications->set_connection(m_connection.get());
    m_page_manager = new QNetworkAccessManager(this);
    m_page_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(m_page_manager, &QNetworkAccessManager::finished, this, &auto_updater_c::load_web_reply_finish);
    m_package_manager = new QNetworkAccessManager(this);
    m_offline_mode = QFileInfo::exists(update_dir() + QStringLiteral("offline.ini"));
    m_books.prune_autoupdate_groups();

    // The watch is made whether or not the network is up now: a client started offline must
    // still hear of a later loss.
    if (!network_online())
        write_log(prefix + QStringLiteral("Network error."));
    watch_reachability();

    m_update_timer = new QTimer(this);
    m_update_timer->setSingleShot(true);
    connect(m_update_timer, &QTimer::timeout, this, &auto_updater_c::on_update_timer);
    m_auto_search_timer = new QTimer(this);
    m_auto_search_timer->setSingleShot(true);
    connect(m_auto_search_timer, &QTimer::timeout, this, &auto_updater_c::on_auto_search_timer);

    subscribe_messages(this, {MSG_AUTO_UPDATE_SETTING_CHANGED, MSG_MODULE_UNINSTALLED});
    if (get_general_setting_flag(QStringLiteral("AutoSearch")))
        m_auto_search_timer->start(auto_search_interval_ms);
    write_log(QStringLiteral("Auto updater init"));
}

auto_updater_c::~auto_updater_c()
{
    unsubscribe_messages(this);
    m_stop_worker = true;
    m_search_worker.waitForFinished();
    m_verify_task.waitForFinished();
    m_processor.reset();
    m_change_log.reset();
    if (m_server_notifications)
        m_server_notifications->release();
    m_server_notifications = nullptr;

    const QList<listener_i *> listeners = m_listeners.take_all();
    for (listener_i *listener : listeners)
        listener->on_listener_mgr_destroyed(this);

    // The warning goes without a forced search: that would empty the Update folder of a partial
    // package that the next start resumes.
    if (warning_overlay_fm_c *overlay = std::exchange(m_download_failed_overlay, nullptr)) {
        if (auto *kernel = query<orvex_kernel_i>(m_kernel))
            if (auto *host = kernel->overlay_host(false))
                host->close_form(overlay);
        delete overlay;
    }
    if (m_package_reply) {
        m_package_reply->disconnect(this);
        m_package_reply->abort();
        delete std::exchange(m_package_reply, nullptr);
    }
    close_package_file(false);
    m_curr_update_info = nullptr;
}

void *auto_updater_c::query_interface(const iid &asked)
{
    return answer_query<listener_mgr_i, auto_updater_i, msg_observer_i>(this, asked);
}

template <class F>
void auto_updater_c::notify_listeners(F &&tell)
{
    m_listeners.notify([&](listener_i *listener) {
        if (auto *updater_listener = query<auto_updater_listener_i>(listener))
            tell(updater_listener);
    });
}

bool auto_updater_c::busy() const
{
    return m_package_reply || m_curr_update_info || m_requesting_page || m_resolving_host ||
           (m_processor && m_processor->busy());
}

// ---- options and messages

bool auto_updater_c::get_general_setting_flag(const QString &key)
{
    auto *settings = service<general_settings_mgr_i>();
    if (!settings)
        return false;
    for (int i = 0; i < settings->page_count(); ++i) {
        general_settings_i *page = settings->page_at(i);
        if (!page || page->get_page_id() != 0)
            continue;
        auto *usage = query<generic_usage_i>(page);
        QByteArray bytes;
        if (!usage || !usage->get(key, bytes))
            return false;
        QDataStream stream(bytes);
        bool value = false;
        stream >> value;
        return value;
    }
    return false;
}

void auto_updater_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id == MSG_MODULE_UNINSTALLED) {
        m_books.prune_removed_modules(m_search_result);
        return;
    }
    if (msg_id != MSG_AUTO_UPDATE_SETTING_CHANGED)
        return;
    qint8 option = -1;
    bool value = false;
    if (!read_option(payload, option, value) || (option != 0 && option != 1))
        return;
    search_update(false);
    if (option == 0) {
        if (value)
            m_auto_search_timer->start(auto_search_interval_ms);
        else
            m_auto_search_timer->stop();
    }
}

void auto_updater_c::on_auto_search_timer()
{
    search_update(false);
}

// ---- search

void auto_updater_c::search_update(bool force)
{
    auto *modules = service<module_mgr_i>();
    if (!m_kernel || !modules)
        return;
    if (force) {
        // A run or an install in work keeps its files; the search itself still follows.
        if (busy() || m_verify_task.isRunning())
            write_log(prefix + QStringLiteral("Download in progress, the update folder is kept."));
        else
            m_books.reset_update_folder();
    } else if (!get_general_setting_flag(QStringLiteral("AutoSearch")) && modules->missing_module_types().isEmpty()) {
        return;
    }
    m_update_timer->start(100);
}

void auto_updater_c::on_update_timer()
{
    if (!m_kernel || !m_update_timer)
        return;
    m_books.prune_removed_modules(m_search_result);
    if (!m_connection->reachable()) {
        write_log(prefix + QStringLiteral("Network error."));
        return;
    }
    if (m_curr_update_info)
        return;
    write_log(prefix + QStringLiteral("Search updates..."));
    m_searching = m_connection->start_lookup(lookup_texts::with_prefix(prefix), [this](bool found) {
        if (!found)
            m_searching = false;
        else
            on_lookup_host_finish(found);
    });
}

int auto_updater_c::system_code(const QString &product_type, const QString &product_version)
{
    if (product_type != QLatin1String("windows"))
        return 1;
    if (product_version.startsWith(QLatin1String("7 SP ")) &&
        QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}.contains(product_version.mid(5)))
        return 6;
    if (product_version == QLatin1String("8"))
        return 7;
    if (product_version == QLatin1String("8.1"))
        return 9;
    if (product_version == QLatin1String("11"))
        return 28;
    return 27;
}

QList<u16> auto_updater_c::reported_product_types() const
{
    QList<u16> types;
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return types;
    const auto has_version_file = [](const QString &folder) {
        if (folder.isEmpty())
            return false;
        return QFileInfo::exists(
            find_file(folder.endsWith(u'/') ? folder : folder + u'/', QStringLiteral("Version.ini")));
    };
    if (!m_offline_mode) {
        for (const QList<u16> &list : {modules->loaded_types(), modules->missing_module_types()})
            for (u16 type : list) {
                const u16 master = get_master_type(type);
                if (!types.contains(master))
                    types.append(master);
            }
        for (u16 type : get_all_types())
            if (get_product_kind(get_type_vid(type), get_type_pid(type)) != 5 && !types.contains(type) &&
                has_version_file(get_module_dir(type)))
                types.append(type);
        return types;
    }
    auto *tool = get_settings_tool();
    if (!tool)
        return types;
    for (u16 type : tool->all_types()) {
        if (tool->product_kind(tool->type_vid(type), tool->type_pid(type)) == 5 && type != 73 && type != 175)
            continue;
        if (tool->offline_listed(type) || modules->find_module(type) || has_version_file(tool->data_dir(type)))
            types.append(type);
    }
    return types;
}

QJsonDocument auto_updater_c::build_search_request() const
{
    QJsonObject request;
    const QString product_type = QSysInfo::productType();
    if (product_type == QLatin1String("windows"))
        qDebug() << "QSysInfo::productVersion()" << QSysInfo::productVersion();
    request.insert(QStringLiteral("System"), system_code(product_type, QSysInfo::productVersion()));
    request.insert(QStringLiteral("Software"), m_books.autoupdate_json_version(suite_type));
    QMap<u16, QList<u16>> pids_by_vid;
    for (u16 type : reported_product_types()) {
        QList<u16> &pids = pids_by_vid[get_type_vid(type)];
        const u16 pid = get_type_pid(type);
        if (!pids.contains(pid))
            pids.append(pid);
    }
    QJsonObject hardware;
    for (auto it = pids_by_vid.cbegin(); it != pids_by_vid.cend(); ++it) {
        QJsonObject products;
        for (u16 pid : it.value()) {
            const u16 product = get_product_type(it.key(), pid);
            products.insert(hex_name(pid), QJsonObject{{QStringLiteral("AutoupdateVersion"),
                                                        m_books.autoupdate_json_version(product)}});
        }
        hardware.insert(hex_name(it.key()), products);
    }
    request.insert(QStringLiteral("Hardware"), hardware);
    return QJsonDocument(request);
}

void auto_updater_c::on_lookup_host_finish(bool)
{
    write_log(prefix + QStringLiteral("Ready request the latest version."));
    const QByteArray json = build_search_request().toJson(QJsonDocument::Compact);
    header_list headers = {{"accept-version", QByteArray("4")},
                           {"accept-key", m_connection->environment().server.api_key.toUtf8()},
                           {"KVOXII-VERSION", m_suite_version.toLocal8Bit()}};
    QNetworkReply *reply = m_connection->build_server_request(m_connection->url(), headers, json, prefix);
    if (!reply) {
        m_searching = false;
        return;
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] { server_reply_finish(reply); });
}

void auto_updater_c::server_reply_finish(QNetworkReply *f_reply)
{
    m_searching = false;
    if (!f_reply)
        return;
    reply_ptr reply(f_reply);
    if (m_package_reply)
        return;
    const QNetworkReply::NetworkError transfer = f_reply->error();
    if (transfer != QNetworkReply::NoError && transfer < QNetworkReply::ContentAccessDenied) {
        write_log(prefix + QStringLiteral("request error = ") + f_reply->errorString());
        return;
    }
    if (!m_connection->reply_from(f_reply, m_connection->url(),
                                  prefix + QStringLiteral("Unknown server reply from url : ")))
        return;
    const QByteArray body = f_reply->readAll();
    const QString body_text = QString::fromUtf8(body);
    // Only a body that does not decode is searched for the word: cipher text may hold it by chance.
    const QByteArray plain = m_connection->decrypt_body(body, true);
    if (plain.isEmpty()) {
        if (body_text.contains(QLatin1String("error"), Qt::CaseInsensitive)) {
            write_log(prefix + QStringLiteral("Unknown server reply : %1 ").arg(body_text));
            return;
        }
        if (!QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors) || body.isEmpty()) {
            write_log(prefix + QStringLiteral("Invalid Base64 input : %1 ").arg(body_text));
            return;
        }
    }
    const QString text = QString::fromUtf8(plain);
    if (!text.contains(QLatin1String("Software"), Qt::CaseInsensitive)) {
        write_log(prefix + QStringLiteral("Unknown server reply : %1 ").arg(text));
        return;
    }
    write_log(prefix + QStringLiteral("Received Data = ") + text);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(plain, &error);
    sanitise_reply_log(document);
    if (error.error != QJsonParseError::NoError) {
        write_log(prefix + QStringLiteral("Json file error = ") + error.errorString());
        return;
    }
    const QVariantMap map = document.object().toVariantMap();
    if (map.size() < 2) {
        write_log(prefix + QStringLiteral("Received Json data miss"));
        return;
    }
    // One worker at a time: a reply that meets a running parse is dropped; the next search
    // brings the same.
    if (m_worker_busy) {
        write_log(prefix + QStringLiteral("A search result is still being read, this reply is dropped."));
        return;
    }
    m_worker_busy = true;
    m_stop_worker = false;
    m_search_worker = QtConcurrent::run([this, map] { parse_search_reply(map); });
}

void auto_updater_c::sanitise_reply_log(const QJsonDocument &document) const
{
    QStringList lines = QString::fromUtf8(document.toJson(QJsonDocument::Indented)).split(u'\n');
    for (QString &line : lines) {
        const qsizetype at = line.indexOf(QLatin1String("\"http"));
        if (!line.contains(QLatin1String("\"file\"")) || at < 0)
            continue;
        const qsizetype from = at + 1;
        const qsizetype to = line.size() - 2;
        if (to > from)
            line.replace(from, to - from, QStringLiteral("hided"));
    }
    write_log(prefix + QStringLiteral("Received Json = ") + lines.join(u'\n'));
}

void auto_updater_c::parse_search_reply(const QVariantMap &reply)
{
    search_reply_parser_c parser(m_books, m_stop_worker);
    m_worker_reply = parser.parse(reply);
    if (m_stop_worker)
        return;
    settings_file(m_books.folder(), QStringLiteral("Update.ini")).sync();
    post_custom_event(this, event_notifications);
    post_custom_event(this, event_search_result);
}

void auto_updater_c::apply_search_result()
{
    if (busy() || !m_kernel)
        return;
    // Release notes come with the change-log client.
    m_last_search = QDateTime::currentDateTime();
    const QString settings = setting_dir() + QStringLiteral("OrvexSettings.ini");
    QFile::setPermissions(settings, QFile::permissions(settings) | QFile::ReadOwner | QFile::WriteOwner);
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_4);
        stream << m_last_search;
        settings_file file(settings);
        file.set_value({}, QStringLiteral("LastSearch"), bytes);
        file.sync();
    }
    notify_listeners([](auto_updater_listener_i *listener) { listener->on_search_finished(); });
    if (has_update()) {
        write_log(prefix + QStringLiteral("It's updateable."));
        const auto device_data = m_search_result.value(device_data_type);
        if (!device_data.isEmpty() &&
            version_less(device_data.first()->current_version, device_data.first()->latest_version) &&
            !m_device_data_mode) {
            m_device_data_mode = true;
            start_download();
            return;
        }
        m_device_data_mode = false;
        const bool auto_download = get_general_setting_flag(QStringLiteral("AutoDownload"));
        if (auto_download)
            start_download();
        if (get_general_setting_flag(QStringLiteral("ShowNotify"))) {
            add_update_notification(suite_type, get_translated_text(text_update_title),
                                    get_translated_text(text_update_text), suite_notification_message,
                                    get_translated_text(text_update_action), {});
            if (!auto_download)
                if (auto *notice = kernel_part<update_notice_i>())
                    notice->show_update_notice(true);
        }
    }
    post_message(MSG_UPDATE_SEARCH_FINISHED, make_payload(m_last_search));
}

bool auto_updater_c::has_update()
{
    QList<update_info *> collected;
    for (auto it = m_search_result.cbegin(); it != m_search_result.cend(); ++it) {
        for (const update_ptr &record : it.value()) {
            if (!record || !version_less(record->current_version, record->latest_version) ||
                m_books.is_package_downloaded(record.get()) || collected.contains(record.get()))
                continue;
            if (record->kind == QLatin1String("Dll") || record->kind == QLatin1String("Images")) {
                const QString name = get_device_name(record->product);
                const bool served = std::any_of(collected.cbegin(), collected.cend(), [&](const update_info *other) {
                    return other->kind == record->kind && get_device_name(other->product) == name;
                });
                if (served)
                    continue;
            }
            collected.append(record.get());
            write_log(QStringLiteral("%1 (%2) is updatable, current %3, latest %4")
                          .arg(get_display_name(record->product), record->kind, record->current_version.toString(),
                               record->latest_version.toString()));
        }
    }
    return !collected.isEmpty();
}

bool auto_updater_c::check_packages()
{
    if (is_downloading())
        return false;
    return m_books.check_packages();
}

int auto_updater_c::progress_percent(qint64 received, qint64 total)
{
    if (total <= 0)
        return 0;
    return int(double(received) / double(total) * 100.0);
}

void auto_updater_c::post_update_result(u16 product)
{
    post_message(MSG_AUTO_UPDATE_RESULT, make_payload(qint16(product), update_result_code));
}

void auto_updater_c::add_update_notification(u16 product, const QString &title, const QString &text, u32 message_id,
                                             const QString &third, const QByteArray &data)
{
    if (auto *center = service<notification_center_i>())
        center->add_notification(product, message_id, title, text, 1, third, data);
}

bool auto_updater_c::network_online()
{
    // The back end is loaded by the content server's connection when it first looks up a host
    // that is not on this computer; until then the state is unknown.
    auto *info = QNetworkInformation::instance();
    if (!info) {
        write_log(QStringLiteral("QNetworkInformation instance not available!"));
        return false;
    }
    return info->reachability() == QNetworkInformation::Reachability::Online;
}

void auto_updater_c::watch_reachability()
{
    auto *info = QNetworkInformation::instance();
    if (m_watching_reachability || !info)
        return;
    m_watching_reachability = true;
    connect(info, &QNetworkInformation::reachabilityChanged, this, &auto_updater_c::on_network_reachability_changed);
}

void auto_updater_c::on_network_reachability_changed(QNetworkInformation::Reachability reachability)
{
    write_log(QStringLiteral("Network status changed, status = %1").arg(int(reachability)));
    if (reachability != QNetworkInformation::Reachability::Online && m_package_reply) {
        m_package_reply->abort();
        write_log(QStringLiteral("Network is offline, abort download procedure"));
    }
}

void auto_updater_c::customEvent(QEvent *event)
{
    auto *custom = dynamic_cast<custom_event_c *>(event);
    if (!custom)
        return;
    switch (int(event->type())) {
    case event_download_started:
        notify_listeners([](auto_updater_listener_i *listener) { listener->on_download_started(); });
        break;
    case event_download_progress: {
        QDataStream stream(custom->payload().toByteArray());
        qint64 received = 0, total = 0;
        stream >> received >> total;
        const int percent = progress_percent(received, total);
        notify_listeners([percent](auto_updater_listener_i *listener) { listener->on_download_progress(percent); });
        break;
    }
    case event_download_finished: {
        QDataStream stream(custom->payload().toByteArray());
        bool ok = false;
        stream >> ok;
        on_download_run_finished(ok);
        break;
    }
    case event_release_processor:
        // A preparation started since the device data were installed keeps its processor.
        if (m_processor && !m_processor->busy())
            m_processor.reset();
        break;
    case event_request_page:
        request_package_page();
        break;
    case event_abort_run:
        abort_download_run();
        break;
    case event_search_result:
        m_worker_busy = false;
        if (busy()) {
            write_log(prefix + QStringLiteral("Ignore/defer search result because download is still in progress."));
            break;
        }
        m_search_result = m_worker_reply.result;
        m_change_log_link = m_worker_reply.change_log_link;
        m_change_log_hash = m_worker_reply.change_log_hash;
        m_change_log->set_release_notes(m_change_log_link, m_change_log_hash);
        m_change_log->check_release_notes();
        apply_search_result();
        break;
    case event_notifications:
        if (m_server_notifications) {
            m_server_notifications->update_notifications(m_worker_reply.notifications);
            m_server_notifications->show_activity_notifications();
        }
        break;
    default:
        break;
    }
}

// ---- download run

qint64 auto_updater_c::page_throttle_ms(int failures)
{
    if (failures < 3)
        return 60000;
    if (failures < 5)
        return 300000;
    return 1800000;
}

QList<QPair<QByteArray, QByteArray>> auto_updater_c::download_headers() const
{
    return {{"accept-version", QByteArray("1")},
            {"accept-key", m_connection->environment().server.api_key.toUtf8()},
            {"KVOXII-VERSION", m_suite_version.toLocal8Bit()}};
}

void auto_updater_c::start_download()
{
    if (busy()) {
        write_log(prefix + QStringLiteral("Already downloading or resolving CDN link, reject this download request."));
        return;
    }
    m_books.prune_removed_modules(m_search_result);
    if (!m_device_data_mode && m_books.all_packages_downloaded()) {
        post_update_result(suite_type);
        qDebug() << "All file downloaded, start update!";
        start_update();
        return;
    }
    m_curr_update_info = nullptr;
    m_total_bytes = m_received_bytes = 0;
    m_last_progress = -1;
    m_download_list.clear();
    for (const QList<update_ptr> &records : std::as_const(m_search_result))
        for (const update_ptr &record : records)
            if (record)
                forget_counts(record.get());
    m_cancel_requested = false;
    watch_reachability();
    write_log(prefix + QStringLiteral("Prepare start download"));
    m_resolving_host = true;
    const bool started = m_connection->start_lookup(
        {prefix + QStringLiteral("Lookup host..."), prefix + QStringLiteral("There are no network connection."),
         prefix + QStringLiteral("Downloading....can't connect to %1")},
        [this](bool found) { on_lookup_host_finish_before_download(found); });
    if (!started)
        m_resolving_host = false;
}

void auto_updater_c::forget_counts(update_info *record)
{
    record->retry_count = 0;
    record->check_failures = 0;
    record->received = 0;
}

void auto_updater_c::on_lookup_host_finish_before_download(bool found)
{
    m_resolving_host = false;
    if (!found) {
        m_requesting_page = false;
        m_curr_update_info = nullptr;
        report_download_finished(false);
        return;
    }
    write_log(prefix + QStringLiteral("Server connection success"));
    const auto listed = [this](const update_ptr &record) { return m_download_list.contains(record); };
    for (auto it = m_search_result.cbegin(); it != m_search_result.cend(); ++it) {
        if (m_device_data_mode && it.key() != device_data_type)
            continue;
        for (const update_ptr &record : it.value()) {
            if (!record)
                continue;
            if (!m_device_data_mode)
                write_log(prefix + QStringLiteral("Checking download list device : %1 (%2), current : %3, latest %4")
                                       .arg(get_device_name(record->product), record->kind,
                                            record->current_version.toString(), record->latest_version.toString()));
            if (!version_less(record->current_version, record->latest_version) ||
                m_books.is_package_downloaded(record.get()) || listed(record))
                continue;
            if (!m_device_data_mode &&
                (record->kind == QLatin1String("Dll") || record->kind == QLatin1String("Images"))) {
                const QString name = get_device_name(record->product);
                const bool served =
                    std::any_of(m_download_list.cbegin(), m_download_list.cend(), [&](const update_ptr &other) {
                        return other->kind == record->kind && get_device_name(other->product) == name;
                    });
                if (served)
                    continue;
            }
            m_download_list.append(record);
            m_total_bytes += record->size;
        }
    }
    if (m_download_list.isEmpty() || m_curr_update_info || m_package_reply || m_requesting_page) {
        write_log(prefix + QStringLiteral("No module needs to download or download is already in progress."));
        // The cards hear that nothing runs: a device-data search that found nothing to fetch
        // leaves the mode, so the user's next Download fetches what the cards show.
        m_device_data_mode = false;
        return;
    }
    post_custom_event(this, event_download_started);
    QStringList names;
    for (const update_ptr &record : std::as_const(m_download_list))
        names.append(get_type_name(record->product) + QStringLiteral(" (") + record->kind + u')');
    write_log(prefix + QStringLiteral("Ready to download package. Count : %1\nDownload list device : %2.")
                           .arg(m_download_list.size())
                           .arg(names.join(QStringLiteral(", "))));
    m_curr_update_info = m_download_list.first();
    request_package_page();
}

void auto_updater_c::request_package_page()
{
    if (!m_curr_update_info || m_cancel_requested) {
        abort_download_run();
        return;
    }
    const QString device = get_device_name(m_curr_update_info->product);
    if (!m_connection->reachable()) {
        write_log(prefix + QStringLiteral("When requesting device : %1 (%2), the network isn't online!!")
                               .arg(device, m_curr_update_info->kind));
        abort_download_run();
        return;
    }
    write_log(prefix + QStringLiteral("Requesting device : %1 (%2)").arg(device, m_curr_update_info->kind));
    if (!m_curr_update_info->package_link.isEmpty()) {
        start_package_download();
        return;
    }
    if (m_requesting_page) {
        write_log(prefix + QStringLiteral("CDN link is already resolving, skip duplicate request."));
        return;
    }
    const QString page = m_curr_update_info->page_link;
    if (page.isEmpty()) {
        write_log(prefix + QStringLiteral("CDN link is empty."));
        end_run(false, false);
        return;
    }
    // The page request carries the API key and names code to run: https only.
    const QUrl page_url(page, QUrl::StrictMode);
    if (!is_https(page_url)) {
        write_log(prefix + QStringLiteral("CDN link is not an https address, refused."));
        end_run(false, true);
        return;
    }
    const int fails = m_page_fail_counts.value(page, 0);
    const auto last = m_page_request_times.constFind(page);
    if (last != m_page_request_times.cend() &&
        last.value().msecsTo(QDateTime::currentDateTimeUtc()) < page_throttle_ms(fails)) {
        write_log(prefix + QStringLiteral("CDN request throttled. fail_count=%1").arg(fails));
        end_run(false, false);
        return;
    }
    m_page_request_times.insert(page, QDateTime::currentDateTimeUtc());
    m_requesting_page = true;
    QNetworkRequest request = m_connection->request(page_url, download_headers());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_page_manager->get(request);
    if (reply->error() != QNetworkReply::NoError)
        write_log(prefix + QStringLiteral("request CDN page failed = ") + reply->errorString());
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    connect(timer, &QTimer::timeout, this, [this, reply] { on_page_timeout(reply); });
    timer->start(page_timeout_ms);
}

void auto_updater_c::on_page_timeout(QNetworkReply *reply)
{
    if (!reply->isRunning())
        return;
    write_log(prefix + QStringLiteral("request CDN page failed, Timeout, aborting request."));
    reply->setProperty("timeout", true);
    reply->abort();
    show_download_failed();
}

void auto_updater_c::fail_page(QNetworkReply *reply, const QString &page, bool count, bool warn)
{
    if (count && !page.isEmpty())
        m_page_fail_counts[page] += 1;
    end_run(false, warn);
    if (reply)
        reply->deleteLater();
}

void auto_updater_c::end_run(bool ok, bool warn)
{
    m_requesting_page = false;
    m_curr_update_info = nullptr;
    m_total_bytes = m_received_bytes = 0;
    m_last_progress = -1;
    if (warn)
        show_download_failed();
    report_download_finished(ok);
}

void auto_updater_c::load_web_reply_finish(QNetworkReply *f_reply)
{
    if (!f_reply) {
        m_requesting_page = false;
        write_log(prefix + QStringLiteral("f_reply is null"));
        if (m_curr_update_info)
            end_run(false, true);
        else
            write_log(prefix + QStringLiteral("m_curr_update_info is null"));
        return;
    }
    if (!m_curr_update_info) {
        f_reply->deleteLater();
        m_requesting_page = false;
        write_log(prefix + QStringLiteral("m_curr_update_info is null"));
        return;
    }
    const QString page = m_curr_update_info->page_link;
    qDebug() << "URL =" << f_reply->url()
             << "HTTP Status =" << f_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute)
             << "Redirect =" << f_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!m_connection->reachable()) {
        write_log(prefix + QStringLiteral("retrieve CDN page failed, network isn't online!!"));
        fail_page(f_reply, page, false, true);
        return;
    }
    if (f_reply->property("timeout").toBool()) {
        write_log(QStringLiteral("CDN request finished after timeout abort"));
        fail_page(f_reply, page, true, false);
        return;
    }
    if (f_reply->error() != QNetworkReply::NoError) {
        write_log(QStringLiteral("Auto update failed: ") + f_reply->errorString());
        fail_page(f_reply, page, true, true);
        return;
    }
    if (f_reply->url().toString().toLower() != page.toLower()) {
        write_log(prefix + QStringLiteral("Unknown web reply from url : %1 ").arg(f_reply->url().toString()));
        fail_page(f_reply, page, true, true);
        return;
    }
    // A body is kept as the link only once it proves to be one.
    const QString link = QString::fromUtf8(f_reply->readAll()).trimmed();
    write_log(QStringLiteral("Auto update: after load %1 CDN page. Type : %2")
                  .arg(get_product_name(m_curr_update_info->product))
                  .arg(m_curr_update_info->product));
    if (link.isEmpty()) {
        write_log(QStringLiteral("CDN response is empty. Product=%1").arg(m_curr_update_info->product));
        fail_page(f_reply, page, true, true);
        return;
    }
    const qsizetype end = link.indexOf(QLatin1String(".7z"), 0, Qt::CaseInsensitive);
    if (end < 0) {
        write_log(prefix + QStringLiteral("invalid CDN response, .7z not found: ") + link);
        fail_page(f_reply, page, true, true);
        return;
    }
    const qsizetype start = link.lastIndexOf(u'/', end);
    const QString name = link.mid(start + 1, end + 3 - (start + 1));
    const QUrl package_url(link, QUrl::StrictMode);
    if (!is_https(package_url) || m_books.package_path(name).isEmpty() || start < 0) {
        write_log(prefix + QStringLiteral("invalid CDN response, not an https package link: ") + link);
        fail_page(f_reply, page, true, true);
        return;
    }
    m_curr_update_info->package_link = link;
    m_curr_update_info->file_name = name;
    m_page_fail_counts.remove(page);
    m_requesting_page = false;
    f_reply->deleteLater();
    start_package_download();
}

void auto_updater_c::start_package_download()
{
    m_requesting_page = false;
    if (!m_curr_update_info || m_cancel_requested) {
        abort_download_run();
        return;
    }
    update_info &record = *m_curr_update_info;
    write_log(prefix + QStringLiteral("Start download %1 %2 package, package size = %3, link = hided")
                           .arg(get_product_name(record.product), record.kind)
                           .arg(record.size));
    m_package_manager->clearConnectionCache();
    QNetworkRequest request = m_connection->request(QUrl(record.package_link), download_headers());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // A redirect may not leave https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const QString path = m_books.package_path(record.file_name);
    qint64 resume = 0;
    const QFileInfo partial(path);
    if (update_books_c::is_package_file(path) && partial.size() > 0) {
        resume = partial.size();
        request.setRawHeader("Range", QStringLiteral("bytes=%1-").arg(resume).toUtf8());
    }
    m_write_failed = false;
    m_package_reply = m_package_manager->get(request);
    m_package_reply->setProperty("resume_size", resume);
    m_package_reply->setProperty("resume_checked", false);
    m_package_reply->setProperty("resume_accepted", false);
    m_package_reply->setProperty("restart_full_download", false);
    QNetworkReply *reply = m_package_reply;
    connect(reply, &QNetworkReply::finished, this, &auto_updater_c::download_finish);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == m_package_reply)
            on_package_data();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (reply == m_package_reply)
            on_package_progress(received, total);
    });
    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply](QNetworkReply::NetworkError code) {
        if (reply != m_package_reply)
            return;
        write_log(prefix + QStringLiteral("Download error, error code = %1").arg(int(code)));
        if (reply->property("restart_full_download").toBool())
            write_log(prefix + QStringLiteral("Ignore abort error because full download restart is requested."));
    });
}

void auto_updater_c::on_package_data()
{
    QNetworkReply *reply = m_package_reply;
    if (!reply || !m_curr_update_info || reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
        return;
    update_info &record = *m_curr_update_info;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 resume = reply->property("resume_size").toLongLong();
    const QString path = m_books.package_path(record.file_name);
    if (!reply->property("resume_checked").toBool()) {
        write_log(prefix +
                  QStringLiteral("Download HTTP status = %1, requested resume size = %2").arg(status).arg(resume));
        const auto restart = [&] {
            reply->setProperty("restart_full_download", true);
            reply->abort();
        };
        if (resume > 0) {
            if (status == 206) {
                const QString expected = QStringLiteral("bytes %1-").arg(resume);
                const QString actual = QString::fromUtf8(reply->rawHeader("Content-Range"));
                if (!actual.startsWith(expected, Qt::CaseInsensitive)) {
                    write_log(prefix +
                              QStringLiteral("Invalid Content-Range. Expected=%1, Actual=%2").arg(expected, actual));
                    restart();
                    return;
                }
                const qint64 on_disk = update_books_c::is_package_file(path) ? QFileInfo(path).size() : 0;
                if (on_disk != resume) {
                    write_log(
                        prefix +
                        QStringLiteral("Partial file size changed. Expected=%1, Actual=%2").arg(resume).arg(on_disk));
                    restart();
                    return;
                }
                reply->setProperty("resume_accepted", true);
                m_received_bytes = std::max<qint64>(0, m_received_bytes - record.received + resume);
                record.received = resume;
                write_log(prefix + QStringLiteral("Resume download accepted, offset = %1").arg(resume));
            } else if (status == 200) {
                write_log(
                    prefix +
                    QStringLiteral("Server ignored Range request and returned HTTP 200. Use full download response."));
                reply->setProperty("resume_accepted", false);
                m_received_bytes = std::max<qint64>(0, m_received_bytes - record.received);
                record.received = 0;
                m_last_progress = -1;
            } else if (status == 416) {
                write_log(prefix +
                          QStringLiteral("HTTP 416 received. Will remove partial file and restart full download."));
                restart();
                return;
            } else if (status >= 200 && status < 300) {
                write_log(prefix + QStringLiteral("Unexpected HTTP status for resume download : %1").arg(status));
                reply->setProperty("resume_accepted", false);
                restart();
                return;
            }
        }
        reply->setProperty("resume_checked", true);
    }
    // Only the package itself is written: an error page leaves the partial file as it was.
    if (status != 200 && status != 206) {
        reply->readAll();
        return;
    }
    if (!m_curr_file) {
        QDir().mkpath(m_books.folder());
        const bool append = reply->property("resume_accepted").toBool();
        auto file = std::make_unique<QFile>(path);
        if (path.isEmpty() || !file->open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate)) {
            write_log(prefix + (append ? QStringLiteral("Failed to open file for append : %1")
                                       : QStringLiteral("Failed to open file for write : %1"))
                                   .arg(path));
            m_write_failed = true;
            reply->abort();
            return;
        }
        m_curr_file = std::move(file);
    }
    const QByteArray data = reply->readAll();
    if (m_curr_file->write(data) != data.size()) {
        write_log(prefix + QStringLiteral("Failed to write the package file : %1").arg(path));
        m_write_failed = true;
        reply->abort();
    }
}

void auto_updater_c::on_package_progress(qint64 received, qint64)
{
    if (received == m_last_progress_value && !network_online()) {
        write_log(QStringLiteral("Auto Update : during downloadProgress, the progress isn't change, the network is not "
                                 "online!!"));
        return;
    }
    m_last_progress_value = received;
    if (!m_package_reply || m_package_reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool() ||
        m_cancel_requested || !m_curr_update_info)
        return;
    if (m_last_progress == -1)
        m_last_progress = 0;
    const qint64 delta = received - m_last_progress;
    if (delta > 0) {
        m_received_bytes += delta;
        m_curr_update_info->received += delta;
    }
    m_last_progress = received;
    write_log(prefix + QStringLiteral("Total = %1, Received = %2").arg(m_total_bytes).arg(m_received_bytes));
    post_custom_event_bytes(this, event_download_progress, make_payload(m_received_bytes, m_total_bytes));
}

void auto_updater_c::close_package_file(bool remove)
{
    if (!m_curr_file)
        return;
    m_curr_file->flush();
    m_curr_file->close();
    if (remove)
        m_curr_file->remove();
    m_curr_file.reset();
}

void auto_updater_c::download_finish()
{
    if (m_cancel_requested) {
        post_custom_event(this, event_abort_run);
        return;
    }
    // An answer without a body (a 416) is judged here, where no data arrived to judge it by.
    if (m_package_reply && !m_package_reply->property("resume_checked").toBool())
        on_package_data();
    QNetworkReply *reply = std::exchange(m_package_reply, nullptr);
    if (!reply || !m_curr_update_info) {
        write_log(prefix + QStringLiteral("invalid state in download_finish."));
        if (reply)
            reply->deleteLater();
        close_package_file(false);
        m_curr_update_info = nullptr;
        report_download_finished(false);
        return;
    }
    reply_ptr owned(reply);
    update_info &record = *m_curr_update_info;
    const QString path = m_books.package_path(record.file_name);
    const auto forget_received = [&] {
        m_received_bytes = std::max<qint64>(0, m_received_bytes - record.received);
        record.received = 0;
        m_last_progress = -1;
    };
    if (m_write_failed) {
        close_package_file(false);
        end_run(false, true);
        return;
    }
    if (reply->property("restart_full_download").toBool()) {
        write_log(prefix + QStringLiteral("Restart full download because resume validation failed."));
        close_package_file(false);
        if (update_books_c::is_package_file(path))
            QFile::remove(path);
        forget_received();
        if (record.retry_count >= max_retries) {
            write_log(prefix +
                      QStringLiteral("Restart full download failed, already retry %1 times.").arg(max_retries));
            end_run(false, true);
            return;
        }
        ++record.retry_count;
        QTimer::singleShot(0, this, &auto_updater_c::start_package_download);
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError) {
        if (!m_curr_file) {
            if (record.retry_count >= max_retries) {
                write_log(prefix + QStringLiteral("Download failed, already retry %1 times.").arg(max_retries));
                end_run(false, true);
                return;
            }
            write_log(
                prefix +
                QStringLiteral("m_curr_file not exist, retry again. Current retry times = %1").arg(record.retry_count));
            ++record.retry_count;
            forget_received();
            if (update_books_c::is_package_file(path))
                QFile::remove(path);
            post_custom_event(this, event_request_page);
            return;
        }
        close_package_file(false);
        const QString hash = record.hash;
        const u16 product = record.product;
        const QString kind = record.kind;
        const QVersionNumber version = record.latest_version;
        m_verify_task = QtConcurrent::run([this, path, hash, product, kind, version] {
            const bool ok = verify_package(path, hash);
            QMetaObject::invokeMethod(
                this,
                [this, ok, path, product, kind, version] { on_package_verified(ok, path, product, kind, version); },
                Qt::QueuedConnection);
        });
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    write_log(prefix + QStringLiteral("Download failed, http error : %1, reason : %2, network error : %3")
                           .arg(status.isValid() ? status.toInt() : -1)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                           .arg(int(error)));
    close_package_file(false);
    if ((error == QNetworkReply::TimeoutError || error == QNetworkReply::ContentReSendError ||
         error == QNetworkReply::ServiceUnavailableError) &&
        record.retry_count < max_retries) {
        write_log(prefix + QStringLiteral("Try to resume update."));
        ++record.retry_count;
        m_last_progress = -1;
        post_custom_event(this, event_request_page);
        return;
    }
    m_curr_update_info = nullptr;
    end_run(false, true);
}

void auto_updater_c::on_package_verified(bool ok, const QString &path, u16 product, const QString &kind,
                                         const QVersionNumber &version)
{
    if (!m_curr_update_info) {
        QFile::remove(path);
        report_download_finished(false);
        return;
    }
    update_info &record = *m_curr_update_info;
    if (!ok) {
        write_log(prefix + QStringLiteral("Downloaded file diagnostics failed, try to download again."));
        QFile::remove(path);
        if (record.check_failures >= max_check_failures) {
            end_run(false, false);
            return;
        }
        ++record.check_failures;
        m_received_bytes = std::max<qint64>(0, m_received_bytes - record.received);
        m_last_progress = -1;
        record.received = 0;
        post_custom_event(this, event_request_page);
        return;
    }
    m_books.record_downloaded_package(product, kind, version, path, m_search_result);
    m_last_progress = -1;
    const qsizetype at = m_download_list.indexOf(m_curr_update_info);
    for (qsizetype i = at + 1; i > 0 && i < m_download_list.size(); ++i) {
        if (!m_books.is_package_downloaded(m_download_list.at(i).get())) {
            m_curr_update_info = m_download_list.at(i);
            post_custom_event(this, event_request_page);
            return;
        }
    }
    write_log(prefix + QStringLiteral("All package download finish."));
    end_run(true, false);
}

void auto_updater_c::abort_download_run()
{
    if (QNetworkReply *reply = std::exchange(m_package_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_requesting_page = false;
    m_curr_update_info = nullptr;
    close_package_file(true);
    m_device_data_mode = false;
    notify_listeners([](auto_updater_listener_i *listener) { listener->on_download_finished(false); });
}

void auto_updater_c::report_download_finished(bool ok)
{
    post_custom_event_bytes(this, event_download_finished, make_payload(ok));
}

void auto_updater_c::show_download_failed()
{
    if (m_download_failed_overlay)
        return;
    m_download_failed_overlay = new warning_overlay_fm_c(this);
    m_download_failed_overlay->set_show_again_visible(false);
    m_download_failed_overlay->set_button_text(get_translated_text(text_failed_button));
    m_download_failed_overlay->show_overlay(get_translated_text(text_failed_title),
                                            get_translated_text(text_failed_description));
}

void auto_updater_c::on_warning_overlay_close(warning_overlay_fm_c *overlay)
{
    if (!overlay || overlay != m_download_failed_overlay)
        return;
    m_download_failed_overlay = nullptr;
    overlay->deleteLater();
    search_update(true);
}

void auto_updater_c::cancel_download()
{
    m_cancel_requested = true;
    if (m_package_reply)
        m_package_reply->abort();
}

void auto_updater_c::on_download_run_finished(bool ok)
{
    if (m_device_data_mode) {
        if (!ok) {
            // A failed device-data run leaves the mode, and the cards hear of it like any run.
            m_device_data_mode = false;
            notify_listeners([](auto_updater_listener_i *listener) { listener->on_download_finished(false); });
            return;
        }
        if (!make_processor()->prepare_device_data())
            on_preparation_failed();
    } else {
        notify_listeners([ok](auto_updater_listener_i *listener) { listener->on_download_finished(ok); });
        if (!ok)
            return;
        QList<u16> types;
        for (const update_ptr &record : std::as_const(m_download_list)) {
            if (!record || get_dll_version(record->product) != QLatin1String("0"))
                continue;
            if (!types.contains(record->product))
                types.append(record->product);
            for (u16 shared : record->shared_products)
                if (get_dll_version(shared) == QLatin1String("0") && !types.contains(shared))
                    types.append(shared);
        }
        for (u16 type : types)
            post_update_result(type);
    }
    post_update_result(suite_type);
    if (auto *notice = kernel_part<update_notice_i>())
        notice->show_update_notice(false);
    add_update_notification(suite_type, get_translated_text(text_downloaded_title),
                            get_translated_text(text_downloaded_text), suite_notification_message,
                            get_translated_text(text_downloaded_action), {});
}

update_processor_c *auto_updater_c::make_processor()
{
    if (!m_processor)
        m_processor = std::make_unique<update_processor_c>(this, m_books);
    return m_processor.get();
}

bool auto_updater_c::start_update()
{
    return make_processor()->prepare_update();
}

void auto_updater_c::on_device_data_updated()
{
    m_device_data_mode = false;
    const auto device_data = m_search_result.value(device_data_type);
    if (!device_data.isEmpty() && device_data.first())
        device_data.first()->current_version = device_data.first()->latest_version;
    notify_listeners([](auto_updater_listener_i *listener) { listener->on_update_finished(); });
    post_custom_event(this, event_release_processor);
    if (m_kernel)
        if (auto *usage = query<generic_usage_i>(service<module_mgr_i>()))
            usage->trigger(QStringLiteral("ReEnumerateDevices"), {});
}

void auto_updater_c::on_preparation_failed()
{
    // The cards hear that nothing is installed, and the next Download fetches what they show.
    m_device_data_mode = false;
    notify_listeners([](auto_updater_listener_i *listener) { listener->on_download_finished(false); });
}
