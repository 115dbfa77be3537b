#pragma once
#include "shared/services.h"

#include <QList>
#include <QPointer>
#include <QWidget>

/// Keeps the notifications of the run and counts those not yet seen; its panel shows them over
/// the main window. Taking a notification's action posts its message id with its data.
class notification_center_c final : public notification_center_i {
public:
    struct notification {
        u16 product_type;
        u32 message_id;
        QString title, text, action_text;
        QByteArray data;
    };

    void *query_interface(const iid &asked) override { return answer_query<notification_center_i>(this, asked); }
    void release() override { delete this; }
    void add_notification(u16 product_type, u32 message_id, QString title, QString text, u32 flag, QString action_text,
                          QByteArray data) override;
    u32 unread_count() override { return m_unread; }
    ~notification_center_c() override;

    void show_panel() override;
    void hide_panel() override;
    bool is_panel_visible() override { return m_panel; }

    const QList<notification> &notifications() const { return m_notifications; }
    /// The user took the action of a notification.
    void take_action(qsizetype index);

private:
    QList<notification> m_notifications;
    u32 m_unread = 0;
    /// Goes with the main window.
    QPointer<QWidget> m_panel;
};
