#include "notification_center.h"
#include "notification_panel.h"
#include "shared/kernel_access.h"

void notification_center_c::add_notification(u16 product_type, u32 message_id, QString title, QString text, u32,
                                             QString action_text, QByteArray data)
{
    m_notifications.append(
        {product_type, message_id, std::move(title), std::move(text), std::move(action_text), std::move(data)});
    ++m_unread;
    if (auto *owner = kernel_part<notification_center_owner_i>())
        owner->set_bell_count(m_unread);
}

notification_center_c::~notification_center_c()
{
    delete m_panel.data();
}

void notification_center_c::show_panel()
{
    auto *owner = kernel_part<main_widget_owner_i>();
    QWidget *window = owner ? owner->main_widget() : nullptr;
    if (!window || m_panel)
        return;
    QList<notification_panel_c::entry> entries;
    for (const auto &n : m_notifications)
        entries.append({n.title, n.text, n.action_text});
    m_panel = new notification_panel_c(window, entries, [this](qsizetype index) {
        hide_panel();
        take_action(index);
    });
    m_panel->show();
    // What the panel shows counts as seen.
    m_unread = 0;
    if (auto *bell = kernel_part<notification_center_owner_i>())
        bell->set_bell_count(0);
}

void notification_center_c::hide_panel()
{
    if (m_panel)
        m_panel->deleteLater();
    m_panel = nullptr;
}

void notification_center_c::take_action(qsizetype index)
{
    if (index >= 0 && index < m_notifications.size())
        post_message(m_notifications[index].message_id, m_notifications[index].data);
}
