#include "server/notifications/server_notification.h"

#include "server/common/server_connection.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/overlay_interfaces.h"

namespace {

constexpr u16 suite_type = 1;

/// Times are read as UTC in place: the written date and time stay, the zone goes.
void relabel_times(notification_info &n)
{
    n.start_time.setTimeSpec(Qt::UTC);
    n.end_time.setTimeSpec(Qt::UTC);
}

QString when(const QDateTime &time)
{
    return time.toString(Qt::TextDate);
}

bool contains_id(const notification_map &map, u16 type, qint32 id)
{
    return find_notification_index(map, type, id) >= 0;
}

/// A stored record of that type and id that is read or hidden.
bool dismissed(const notification_map &stored, u16 type, qint32 id)
{
    const qsizetype index = find_notification_index(stored, type, id);
    if (index < 0)
        return false;
    const notification_info &n = stored.find(type)->at(index);
    return n.is_read || !n.is_show;
}

/// Sets one flag of the records that the map names; each change is logged unless the line is empty.
void apply_flags(notification_map &target, const notification_flag_map &flags, bool notification_info::*flag,
                 const QString &line)
{
    for (auto type = flags.begin(); type != flags.end(); ++type)
        for (auto id = type.value().begin(); id != type.value().end(); ++id) {
            const qsizetype index = find_notification_index(target, type.key(), id.key());
            if (index < 0)
                continue;
            target[type.key()][index].*flag = id.value();
            if (!line.isEmpty())
                log_line(line.arg(type.key()).arg(id.key()).arg(int(id.value())), true);
        }
}

void queue(queue_overlay_i *overlay)
{
    if (auto *queue = service<queue_overlay_mgr_i>()) {
        queue->add_overlay(overlay);
        queue->show_next_overlay();
    }
}

void close_and_delete(QWidget *form)
{
    if (!form)
        return;
    if (auto *kernel = kernel_part<orvex_kernel_i>())
        if (auto *host = kernel->overlay_host(false))
            host->close_form(form);
    delete form;
}

} // namespace

server_notification_c::server_notification_c()
{
    subscribe_messages(this, {MSG_NOTIFICATION_SHOW_FLAGS, MSG_ACTIVITY_NOTIFICATION, MSG_AFTER_OPEN_MODULE_PAGE});
    m_stored = load_pc_storage(raw_notifications_file);
    m_stored_activity = load_pc_storage(activity_notifications_file);
    m_reset_timer.setSingleShot(true);
    connect(&m_reset_timer, &QTimer::timeout, this, &server_notification_c::reset_timer_triggered);
    log_line(QStringLiteral("server_notification_c::server_notification_c_load_pc_storage_ok"), true);
}

server_notification_c::~server_notification_c()
{
    unsubscribe_messages(this);
    // Their last reports may still mark what they showed.
    close_and_delete(std::exchange(m_server_overlay, nullptr).data());
    close_and_delete(std::exchange(m_activity_overlay, nullptr).data());
    m_reset_timer.stop();
    merge_notifications(m_current, m_stored);
    merge_notifications(m_current_activity, m_stored_activity);
    save_pc_storage(raw_notifications_file, m_stored);
    save_pc_storage(activity_notifications_file, m_stored_activity);
}

void server_notification_c::update_notifications(notification_map received)
{
    if (received.isEmpty())
        return;
    for (auto it = received.begin(); it != received.end(); ++it) {
        const u16 type = it.key();
        for (const notification_info &n : std::as_const(it.value())) {
            if (contains_id(m_current, type, n.id))
                continue;
            if (!dismissed(m_stored, type, n.id))
                m_current[type].append(n);
            // Once in the current activities, a notice is not added again at the next search.
            if (!n.img_url.isEmpty() && !n.link.isEmpty() && !contains_id(m_current_activity, type, n.id) &&
                !dismissed(m_stored_activity, type, n.id))
                m_current_activity[type].append(n);
        }
    }
    if (!m_current.isEmpty()) {
        merge_notifications(m_current, m_stored);
        save_pc_storage(raw_notifications_file, m_stored);
    }
    if (!m_current_activity.isEmpty()) {
        merge_notifications(m_current_activity, m_stored_activity);
        save_pc_storage(activity_notifications_file, m_stored_activity);
    }
}

void server_notification_c::show_activity_notifications()
{
    post_message(MSG_NOTIFICATIONS_UPDATED);
    m_reset_timer.start(reset_delay_ms);
    if (m_current_activity.isEmpty())
        return;
    const notification_map due = filter_activity_notification(m_current_activity, QDateTime::currentDateTimeUtc());
    // Only the suite's activities become pages: without one no overlay is made.
    if (!due.value(suite_type).isEmpty())
        start_activity_notification_overlay(due);
}

notification_map server_notification_c::filter_activity_notification(notification_map &notifications,
                                                                     const QDateTime &now)
{
    notification_map due;
    for (auto it = notifications.begin(); it != notifications.end(); ++it)
        for (notification_info &n : it.value()) {
            relabel_times(n);
            if (n.is_read || !n.is_show) {
                log_line(QStringLiteral("filter_activity_notification_3, activity_notification_already_read_or_dont_"
                                        "show, id:%1 , titel:%2")
                             .arg(n.id)
                             .arg(n.title));
            } else if (!n.end_time.isValid() || !n.start_time.isValid()) {
                log_line(QStringLiteral("filter_activity_notification_0, notification_info time is not valid"));
            } else if (n.end_time < now || now < n.start_time) {
                log_line(QStringLiteral("filter_activity_notification_2, time_condition_fail, local_time:%1 , "
                                        "sever_start_time:%2, sever_end_time:%3")
                             .arg(when(now), when(n.start_time), when(n.end_time)),
                         true);
            } else {
                due[it.key()].append(n);
                log_line(QStringLiteral("filter_activity_notification_1, add_noti_ok, id:%1 , titel:%2")
                             .arg(n.id)
                             .arg(n.title),
                         true);
            }
        }
    return due;
}

notification_map server_notification_c::filter_server_notification(notification_map &notifications,
                                                                   const QDateTime &now)
{
    notification_map due;
    const auto suite = notifications.find(suite_type);
    if (suite == notifications.end())
        return due;
    for (notification_info &n : *suite) {
        relabel_times(n);
        if (!n.img_url.isEmpty() || !n.link.isEmpty())
            continue;
        if (n.is_read || !n.is_show) {
            log_line(QStringLiteral("filter_server_notification_3, activity_notification_already_read_or_dont_show, "
                                    "id:%1 , titel:%2")
                         .arg(n.id)
                         .arg(n.title));
        } else if (!n.end_time.isValid()) {
            log_line(QStringLiteral("filter_server_notification_0, notification_info time is not valid"));
        } else if (n.end_time < now) {
            log_line(QStringLiteral("filter_server_notification_2, time_condition_fail, local_time:%1 , "
                                    "sever_start_time:%2, sever_end_time:%3")
                         .arg(when(now), when(n.start_time), when(n.end_time)),
                     true);
        } else {
            due[suite_type].append(n);
        }
    }
    return due;
}

bool server_notification_c::has_pending_notification(u16 type, const QDateTime &now)
{
    const auto found = m_stored.find(type);
    if (found == m_stored.end())
        return false;
    for (notification_info &n : *found) {
        relabel_times(n);
        if (n.is_read || !n.is_show)
            continue;
        if (!n.end_time.isValid() || !n.start_time.isValid())
            return true;
        if (n.end_time < now)
            continue;
        if (!(now < n.start_time))
            return true;
    }
    return false;
}

void server_notification_c::start_activity_notification_overlay(const notification_map &due)
{
    if (m_activity_overlay)
        return;
    m_activity_shown_ids.clear();
    m_activity_overlay = new activity_notification_overlay_fm_c(this);
    m_activity_overlay->set_connection(m_connection);
    for (const notification_info &n : due.value(suite_type)) {
        m_activity_overlay->add_page(n.title, n.description, n.link, n.img_url, n.id);
        m_activity_shown_ids[suite_type].insert(n.id, true);
    }
    queue(m_activity_overlay);
}

void server_notification_c::reset_timer_triggered()
{
    m_reset_timer.stop();
    if (m_current.isEmpty())
        return;
    const notification_map due = filter_server_notification(m_current, QDateTime::currentDateTimeUtc());
    if (!due.isEmpty())
        start_main_ui_server_notification_overlay(due);
}

server_notification_overlay_fm_c *server_notification_c::make_server_overlay()
{
    m_server_shown_ids.clear();
    m_server_overlay = new server_notification_overlay_fm_c(this);
    m_server_overlay->update_layout();
    return m_server_overlay;
}

void server_notification_c::start_main_ui_server_notification_overlay(const notification_map &due)
{
    if (m_server_overlay)
        return;
    auto *overlay = make_server_overlay();
    for (const notification_info &n : due.value(suite_type)) {
        overlay->add_page(n.title, n.description, QString());
        m_server_shown_ids[suite_type].insert(n.id, true);
        log_line(QStringLiteral("server_notification_c::start_main_ui_server_notification_overlay, module_type:%1, "
                                "id:%2, title:%3")
                     .arg(suite_type)
                     .arg(n.id)
                     .arg(n.title),
                 true);
    }
    queue(overlay);
}

void server_notification_c::on_device_page_opened(u16 type)
{
    if (!has_pending_notification(type, QDateTime::currentDateTimeUtc()) || m_server_overlay)
        return;
    merge_notifications(m_current, m_stored);
    QList<notification_info> shown;
    for (const notification_info &n : m_stored.value(type))
        if (n.is_show && !n.is_read)
            shown.append(n);
    // A notice that is due is always among them; an overlay without pages is never made.
    if (shown.isEmpty())
        return;
    auto *overlay = make_server_overlay();
    log_line(QStringLiteral("server_notification_c::MSG_AFTER_OPEN_MODULE_PAGE_3"), true);
    for (const notification_info &n : std::as_const(shown)) {
        log_line(
            QStringLiteral("server_notification_c::MSG_AFTER_OPEN_MODULE_PAGE_4, add overlay, title:%1").arg(n.title),
            true);
        overlay->add_page(n.title, n.description, QString());
        m_server_shown_ids[type].insert(n.id, true);
    }
    queue(overlay);
}

void server_notification_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    switch (msg_id) {
    case MSG_NOTIFICATION_SHOW_FLAGS:
        update_server_notification_show(m_current, read_flag_map_payload(payload));
        m_reset_timer.start(reset_delay_ms);
        break;
    case MSG_ACTIVITY_NOTIFICATION: {
        const notification_flag_map flags = read_flag_map_payload(payload);
        if (flags.isEmpty())
            break;
        update_activity_notification_readed(m_current, flags);
        merge_notifications(m_current, m_stored);
        save_pc_storage(raw_notifications_file, m_stored);
        break;
    }
    case MSG_AFTER_OPEN_MODULE_PAGE:
        on_device_page_opened(u16(byte_reader(payload).i16().value_or(0)));
        break;
    default:
        break;
    }
}

void server_notification_c::update_server_notification_show(notification_map &target,
                                                            const notification_flag_map &flags)
{
    apply_flags(
        target, flags, &notification_info::is_show,
        QStringLiteral("server_notification_c::update_server_notification_show_0, type:%1 , id:%2 , is_show:%3"));
}

void server_notification_c::update_activity_notification_readed(notification_map &target,
                                                                const notification_flag_map &flags)
{
    apply_flags(target, flags, &notification_info::is_read,
                QStringLiteral("server_notification_c::update_activity_notification_readed, type:%1 , id:%2 , "
                               "is_read:%3"));
}

void server_notification_c::on_server_notification_overlay_close(bool f_stop_show)
{
    qDebug().noquote() << "on_server_notification_overlay_close_0, f_stop_show:" << f_stop_show;
    if (f_stop_show && !m_server_shown_ids.isEmpty()) {
        update_activity_notification_readed(m_current, m_server_shown_ids);
        merge_notifications(m_current, m_stored);
        // A device page shows stored notices that this run did not receive: they are marked too,
        // and each notice is logged once.
        apply_flags(m_stored, m_server_shown_ids, &notification_info::is_read, {});
        save_pc_storage(raw_notifications_file, m_stored);
    }
    if (auto *form = m_server_overlay.data()) {
        form->deleteLater();
        m_server_overlay = nullptr;
    }
}

void server_notification_c::on_activity_notification_overlay_close(bool f_stop_show)
{
    qDebug().noquote() << "on_activity_notification_overlay_close_0, f_stop_show:" << f_stop_show;
    if (f_stop_show && !m_activity_shown_ids.isEmpty()) {
        update_activity_notification_readed(m_current_activity, m_activity_shown_ids);
        merge_notifications(m_current_activity, m_stored_activity);
        save_pc_storage(activity_notifications_file, m_stored_activity);
    }
    if (auto *form = m_activity_overlay.data()) {
        form->deleteLater();
        m_activity_overlay = nullptr;
    }
}
