// The download run of the update client: its list of packages, the package page and its link,
// the failure warning, the end of the run and the hand-over to the preparation.
#include "server/common/server_connection.h"
#include "shared/custom_event.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/overlay_interfaces.h"
#include "shared/settings_accessors.h"
#include "update/auto_updater.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

constexpr u32 text_downloaded_title = 1157;
constexpr u32 text_downloaded_text = 1159;
constexpr u32 text_downloaded_action = 1160;
constexpr u32 text_failed_button = 1316;
constexpr u32 text_failed_description = 1445;
constexpr u32 text_failed_title = 1482;

bool is_https(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

} // namespace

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
        write_update_log(prefix +
                         QStringLiteral("Already downloading or resolving CDN link, reject this download request."));
        return;
    }
    m_books.prune_removed_modules(m_search_result);
    if (m_books.all_packages_downloaded()) {
        post_update_result(suite_type);
        qDebug() << "All file downloaded, start update!";
        start_update();
        return;
    }
    m_curr_update_info = nullptr;
    m_total_bytes = m_received_bytes = 0;
    m_last_progress = -1;
    m_download_list.clear();
    if (!m_connection->reachable()) {
        // Nothing has started, so nobody hears of an end.
        write_update_log(prefix + QStringLiteral("There are no network connection."));
        return;
    }
    for (const QList<update_ptr> &records : std::as_const(m_search_result))
        for (const update_ptr &record : records)
            if (record)
                forget_counts(record.get());
    m_cancel_requested = false;
    watch_reachability();
    write_update_log(prefix + QStringLiteral("Prepare start download"));
    m_resolving_host = true;
    const bool started =
        m_connection->start_lookup({{},
                                    prefix + QStringLiteral("There are no network connection."),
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
    write_update_log(prefix + QStringLiteral("Server connection success"));
    const auto listed = [this](const update_ptr &record) { return m_download_list.contains(record); };
    for (auto it = m_search_result.cbegin(); it != m_search_result.cend(); ++it) {
        if (m_device_data_mode && it.key() != device_data_type)
            continue;
        for (const update_ptr &record : it.value()) {
            if (!record)
                continue;
            if (!m_device_data_mode)
                write_update_log(prefix +
                                 QStringLiteral("Checking download list device : %1 (%2), current : %3, latest %4")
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
        write_update_log(prefix + QStringLiteral("No module needs to download or download is already in progress."));
        // The cards hear that nothing runs: a device-data search that found nothing to fetch
        // leaves the mode, so the user's next Download fetches what the cards show.
        m_device_data_mode = false;
        return;
    }
    post_custom_event(this, event_download_started);
    QStringList names;
    for (const update_ptr &record : std::as_const(m_download_list))
        names.append(get_type_name(record->product) + QStringLiteral(" (") + record->kind + u')');
    write_update_log(prefix + QStringLiteral("Ready to download package. Count : %1\nDownload list device : %2.")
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
        write_update_log(prefix + QStringLiteral("When requesting device : %1 (%2), the network isn't online!!")
                                      .arg(device, m_curr_update_info->kind));
        abort_download_run();
        return;
    }
    write_update_log(prefix + QStringLiteral("Requesting device : %1 (%2)").arg(device, m_curr_update_info->kind));
    if (!m_curr_update_info->package_link.isEmpty()) {
        start_package_download();
        return;
    }
    if (m_requesting_page) {
        write_update_log(prefix + QStringLiteral("CDN link is already resolving, skip duplicate request."));
        return;
    }
    const QString page = m_curr_update_info->page_link;
    if (page.isEmpty()) {
        write_update_log(prefix + QStringLiteral("CDN link is empty."));
        end_run(false, false);
        return;
    }
    // The page request carries the API key and names code to run: https only.
    const QUrl page_url(page, QUrl::StrictMode);
    if (!is_https(page_url)) {
        write_update_log(prefix + QStringLiteral("CDN link is not an https address, refused."));
        end_run(false, true);
        return;
    }
    const int fails = m_page_fail_counts.value(page, 0);
    const auto last = m_page_request_times.constFind(page);
    if (last != m_page_request_times.cend() &&
        last.value().msecsTo(QDateTime::currentDateTimeUtc()) < page_throttle_ms(fails)) {
        write_update_log(prefix + QStringLiteral("CDN request throttled. fail_count=%1").arg(fails));
        end_run(false, false);
        return;
    }
    m_page_request_times.insert(page, QDateTime::currentDateTimeUtc());
    m_requesting_page = true;
    QNetworkRequest request = m_connection->request(page_url, download_headers());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_page_manager->get(request);
    if (reply->error() != QNetworkReply::NoError)
        write_update_log(prefix + QStringLiteral("request CDN page failed = ") + reply->errorString());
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
    write_update_log(prefix + QStringLiteral("request CDN page failed, Timeout, aborting request."));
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
        write_update_log(prefix + QStringLiteral("f_reply is null"));
        if (m_curr_update_info)
            end_run(false, true);
        else
            write_update_log(prefix + QStringLiteral("m_curr_update_info is null"));
        return;
    }
    if (!m_curr_update_info) {
        f_reply->deleteLater();
        m_requesting_page = false;
        write_update_log(prefix + QStringLiteral("m_curr_update_info is null"));
        return;
    }
    const QString page = m_curr_update_info->page_link;
    qDebug() << "URL =" << f_reply->url()
             << "HTTP Status =" << f_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute)
             << "Redirect =" << f_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!m_connection->reachable()) {
        write_update_log(prefix + QStringLiteral("retrieve CDN page failed, network isn't online!!"));
        fail_page(f_reply, page, false, true);
        return;
    }
    if (f_reply->property("timeout").toBool()) {
        write_update_log(QStringLiteral("CDN request finished after timeout abort"));
        fail_page(f_reply, page, true, false);
        return;
    }
    if (f_reply->error() != QNetworkReply::NoError) {
        write_update_log(QStringLiteral("Auto update failed: ") + f_reply->errorString());
        fail_page(f_reply, page, true, true);
        return;
    }
    if (f_reply->url().toString().toLower() != page.toLower()) {
        write_update_log(prefix + QStringLiteral("Unknown web reply from url : %1 ").arg(f_reply->url().toString()));
        fail_page(f_reply, page, true, true);
        return;
    }
    // A body is kept as the link only once it proves to be one.
    const QString link = QString::fromUtf8(f_reply->readAll()).trimmed();
    write_update_log(QStringLiteral("Auto update: after load %1 CDN page. Type : %2")
                         .arg(get_product_name(m_curr_update_info->product))
                         .arg(m_curr_update_info->product));
    if (link.isEmpty()) {
        write_update_log(QStringLiteral("CDN response is empty. Product=%1").arg(m_curr_update_info->product));
        fail_page(f_reply, page, true, true);
        return;
    }
    const qsizetype end = link.indexOf(QLatin1String(".7z"), 0, Qt::CaseInsensitive);
    if (end < 0) {
        write_update_log(prefix + QStringLiteral("invalid CDN response, .7z not found: ") + link);
        fail_page(f_reply, page, true, true);
        return;
    }
    const qsizetype start = link.lastIndexOf(u'/', end);
    const QString name = link.mid(start + 1, end + 3 - (start + 1));
    const QUrl package_url(link, QUrl::StrictMode);
    if (!is_https(package_url) || m_books.package_path(name).isEmpty() || start < 0) {
        write_update_log(prefix + QStringLiteral("invalid CDN response, not an https package link: ") + link);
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
        // The ready update is told once the copy has succeeded (`on_device_data_updated`); a
        // refused or failed preparation installs nothing, and the cards hear of that alone.
        if (!make_processor()->prepare_device_data())
            on_preparation_failed();
        return;
    }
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
    announce_update_ready();
}

void auto_updater_c::announce_update_ready()
{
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
    announce_update_ready();
    m_device_data_mode = false;
    const auto device_data = m_search_result.value(device_data_type);
    if (!device_data.isEmpty() && device_data.first())
        device_data.first()->current_version = device_data.first()->latest_version;
    notify_listeners([](auto_updater_listener_i *listener) { listener->on_update_finished(); });
    post_custom_event(this, event_release_processor);
    if (m_kernel)
        if (auto *usage = query<generic_usage_i>(service<module_mgr_i>()))
            usage->trigger(QStringLiteral("ReEnumerateDevices"), {});
    offer_after_device_data();
}

void auto_updater_c::on_preparation_failed()
{
    // The cards hear that nothing is installed, and the next Download fetches what they show.
    m_device_data_mode = false;
    notify_listeners([](auto_updater_listener_i *listener) { listener->on_download_finished(false); });
    offer_after_device_data();
}
