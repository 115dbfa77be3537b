#include "notification_center.h"
#include "shared/kernel_access.h"

void notification_center_c::add_notification(u16 product_type, u32 message_id, QString title, QString text, u32,
                                             QString action_text, QByteArray data)
{
    m_notifications.append(
        {product_type, message_id, std::move(title), std::move(text), std::move(action_text), std::move(data)});
    ++m_unread;
    if (auto *owner = query<notification_center_owner_i>(comp_creator() ? comp_creator()->owner() : nullptr))
        owner->set_bell_count(m_unread);
}

void notification_center_c::show_panel()
{
    // What the panel shows counts as seen.
    m_panel_visible = true;
    m_unread = 0;
}

void notification_center_c::take_action(qsizetype index)
{
    if (index >= 0 && index < m_notifications.size())
        post_message(m_notifications[index].message_id, m_notifications[index].data);
}
