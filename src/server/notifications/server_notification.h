#pragma once
// The notifications that come with each update search: kept in two cache files, selected by their
// flags and time window, and shown in two queued overlays; a device page shows that device's own.
#include "server/notifications/notification_info.h"
#include "server/overlays/activity_notification_overlay_fm.h"
#include "server/overlays/server_notification_overlay_fm.h"
#include "shared/services.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class server_connection_c;

class server_notification_c : public QObject,
                              public msg_observer_i,
                              public server_notification_overlay_owner_i,
                              public activity_notification_overlay_owner_i {
    Q_OBJECT

public:
    /// After a search the server notices wait this long for the show flags of message 87.
    static constexpr int reset_delay_ms = 5000;

    server_notification_c();
    /// Takes the overlays away and stores both maps.
    ~server_notification_c() override;

    void *query_interface(const iid &asked) override { return answer_query<msg_observer_i>(this, asked); }
    void release() override { delete this; }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// The connection through which the activity pictures come.
    void set_connection(server_connection_c *connection) { m_connection = connection; }

    /// The notifications of one search.
    void update_notifications(notification_map received);
    /// Announces them (86), starts the wait for the server notices and queues the due activities.
    void show_activity_notifications();

    void on_server_notification_overlay_close(bool f_stop_show) override;
    void on_activity_notification_overlay_close(bool f_stop_show) override;

    const notification_map &stored_notifications() const { return m_stored; }
    const notification_map &current_notifications() const { return m_current; }
    const notification_map &stored_activity_notifications() const { return m_stored_activity; }
    const notification_map &current_activity_notifications() const { return m_current_activity; }
    server_notification_overlay_fm_c *server_overlay() const { return m_server_overlay; }
    activity_notification_overlay_fm_c *activity_overlay() const { return m_activity_overlay; }
    bool waiting_for_flags() const { return m_reset_timer.isActive(); }

    /// The due activities of every product type, at `now` (UTC).
    notification_map filter_activity_notification(notification_map &notifications, const QDateTime &now);
    /// The due server notices of the suite, at `now` (UTC); those not yet started are due.
    notification_map filter_server_notification(notification_map &notifications, const QDateTime &now);
    bool has_pending_notification(u16 type, const QDateTime &now);

public Q_SLOTS:
    void reset_timer_triggered();

private:
    void start_activity_notification_overlay(const notification_map &due);
    void start_main_ui_server_notification_overlay(const notification_map &due);
    void on_device_page_opened(u16 type);
    server_notification_overlay_fm_c *make_server_overlay();
    void update_server_notification_show(notification_map &target, const notification_flag_map &flags);
    void update_activity_notification_readed(notification_map &target, const notification_flag_map &flags);

    QPointer<server_notification_overlay_fm_c> m_server_overlay;
    QPointer<activity_notification_overlay_fm_c> m_activity_overlay;
    notification_map m_stored;
    notification_map m_current;
    notification_flag_map m_server_shown_ids;
    notification_map m_stored_activity;
    notification_map m_current_activity;
    notification_flag_map m_activity_shown_ids;
    QTimer m_reset_timer;
    QPointer<server_connection_c> m_connection;
};
