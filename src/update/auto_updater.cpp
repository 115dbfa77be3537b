#include "update/auto_updater.h"
#include "server/common/server_connection.h"
#include "server/common/silence_limited_network.h"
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

#include <QDataStream>
#include <QDebug>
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
constexpr qint32 update_result_code = 19;

// Translated texts of the update notifications.
constexpr u32 text_update_title = 127;
constexpr u32 text_update_text = 128;
constexpr u32 text_update_action = 129;

QString hex_name(u16 id)
{
    return QString::number(id, 16).toUpper();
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
    // Empty when the settings tool can't be reached: the server then hears of no version.
    m_suite_version = get_dll_version(suite_type);
    m_connection = std::make_unique<server_connection_c>(autoupdate_path, QStringLiteral("Auto_Update"), false);
    m_change_log = std::make_unique<change_log_c>();
    m_server_notifications = new server_notification_c();
    m_server_notifications->set_connection(m_connection.get());
    m_page_manager = new silence_limited_network_c(this);
    m_page_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(m_page_manager, &QNetworkAccessManager::finished, this, &auto_updater_c::load_web_reply_finish);
    m_package_manager = new silence_limited_network_c(this);
    m_offline_mode = QFileInfo::exists(find_file(update_dir(), QStringLiteral("offline.ini")));
    m_books.prune_autoupdate_groups();

    // The watch is made whether or not the network is up now: a client started offline must
    // still hear of a later loss. Without a content server nothing asks the network.
    if (m_connection->environment().configured() && !network_online())
        write_update_log(prefix + QStringLiteral("Network error."));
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
    write_update_log(QStringLiteral("Auto updater init"));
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

bool auto_updater_c::busy() const
{
    return m_package_reply || m_curr_update_info || m_requesting_page || m_resolving_host ||
           (m_processor && m_processor->busy());
}

// ---- options and messages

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
            write_update_log(prefix + QStringLiteral("Download in progress, the update folder is kept."));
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
        write_update_log(prefix + QStringLiteral("Network error."));
        return;
    }
    if (m_curr_update_info)
        return;
    write_update_log(prefix + QStringLiteral("Search updates..."));
    lookup_texts texts = lookup_texts::with_prefix(prefix);
    texts.looking_up.clear();
    m_searching = m_connection->start_lookup(texts, [this](bool found) {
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
    write_update_log(prefix + QStringLiteral("Ready request the latest version."));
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
    // A transfer that failed has no body, which the checks below refuse like any other.
    if (!m_connection->reply_from(f_reply, m_connection->url(),
                                  prefix + QStringLiteral("Unknown server reply from url : ")))
        return;
    m_connection->note_unanswered(f_reply, prefix);
    const QByteArray body = reply_body(f_reply);
    const QString body_text = QString::fromUtf8(body);
    // Only a body that does not decode is searched for the word: cipher text may hold it by chance.
    const QByteArray plain = m_connection->decrypt_body(body, true);
    if (plain.isEmpty()) {
        if (body_text.contains(QLatin1String("error"), Qt::CaseInsensitive)) {
            write_update_log(prefix + QStringLiteral("Unknown server reply : %1 ").arg(body_text));
            return;
        }
        if (!QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors) || body.isEmpty()) {
            qWarning("Invalid Base64 input");
            write_update_log(prefix + QStringLiteral("Invalid Base64 input : %1 ").arg(body_text));
            return;
        }
    }
    const QString text = QString::fromUtf8(plain);
    if (!text.contains(QLatin1String("Software"), Qt::CaseInsensitive)) {
        write_update_log(prefix + QStringLiteral("Unknown server reply : %1 ").arg(text));
        return;
    }
    write_update_log(prefix + QStringLiteral("Received Data = ") + text);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(plain, &error);
    sanitise_reply_log(document);
    if (error.error != QJsonParseError::NoError) {
        write_update_log(prefix + QStringLiteral("Json file error = ") + error.errorString());
        return;
    }
    const QVariantMap map = document.object().toVariantMap();
    if (map.size() < 2) {
        write_update_log(prefix + QStringLiteral("Received Json data miss"));
        return;
    }
    // One worker at a time: a reply that meets a running parse is dropped; the next search
    // brings the same.
    if (m_worker_busy) {
        write_update_log(prefix + QStringLiteral("A search result is still being read, this reply is dropped."));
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
    write_update_log(prefix + QStringLiteral("Received Json = ") + lines.join(u'\n'));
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
    const QString settings = find_file(setting_dir(), QStringLiteral("OrvexSettings.ini"));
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
    const auto device_data = m_search_result.value(device_data_type);
    const bool device_data_outdated =
        !device_data.isEmpty() && device_data.first() &&
        version_less(device_data.first()->current_version, device_data.first()->latest_version);
    // A device-data package kept after a failed copy has nothing left to fetch: it is installed as
    // it stands, and the other updates are offered once that has ended either way.
    if (device_data_outdated && !m_device_data_mode && m_books.is_package_downloaded(device_data.first().get())) {
        write_update_log(prefix + QStringLiteral("The downloaded device data are installed."));
        m_device_data_mode = true;
        m_offer_after_device_data = true;
        if (!make_processor()->prepare_device_data())
            on_preparation_failed();
    } else if (has_update()) {
        write_update_log(prefix + QStringLiteral("It's updateable."));
        if (device_data_outdated && !m_device_data_mode) {
            m_device_data_mode = true;
            start_download();
            return;
        }
        offer_updates();
    }
    post_message(MSG_UPDATE_SEARCH_FINISHED, make_payload(m_last_search));
}

void auto_updater_c::offer_updates()
{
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

void auto_updater_c::offer_after_device_data()
{
    if (!m_offer_after_device_data)
        return;
    m_offer_after_device_data = false;
    if (has_update())
        offer_updates();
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
            write_update_log(QStringLiteral("%1 (%2) is updatable, current %3, latest %4")
                                 .arg(get_display_name(record->product), record->kind,
                                      record->current_version.toString(), record->latest_version.toString()));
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

bool auto_updater_c::network_online() const
{
    // Without a content server nothing is sent, and no network-information back end is loaded
    // for it; with one the connection's test loads it, for the watch below too.
    return m_connection->environment().configured() && m_connection->reachable();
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
    write_update_log(QStringLiteral("Network status changed, status = %1").arg(int(reachability)));
    if (reachability != QNetworkInformation::Reachability::Online && m_package_reply) {
        m_package_reply->setProperty("aborted_offline", true);
        m_package_reply->abort();
        write_update_log(QStringLiteral("Network is offline, abort download procedure"));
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
            write_update_log(prefix +
                             QStringLiteral("Ignore/defer search result because download is still in progress."));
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
