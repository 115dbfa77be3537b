#include "keyfunctions/key_menu_item.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QDataStream>

namespace {
const QString translate_text_key = QStringLiteral("TranslateText");
}

key_menu_item_c::~key_menu_item_c()
{
    // Even when a later "TranslateText" turned translation off, the subscription still stands.
    if (m_subscribed)
        unsubscribe_messages(this);
}

void *key_menu_item_c::query_interface(const iid &asked)
{
    return answer_query<key_menu_item_i, generic_usage_i, msg_observer_i, listener_mgr_i>(this, asked);
}

template <class F>
void key_menu_item_c::tell_listeners(F &&tell)
{
    listeners().notify([&](listener_i *listener) {
        if (auto *item_listener = query<key_menu_item_listener_i>(listener))
            tell(item_listener);
    });
}

void key_menu_item_c::set_name(QString name)
{
    if (name == m_name)
        return;
    m_name = std::move(name);
    tell_listeners([this](key_menu_item_listener_i *listener) { listener->on_item_name_changed(this); });
}

void key_menu_item_c::set_selected(bool on)
{
    if (on == m_selected)
        return;
    m_selected = on;
    tell_listeners([this](key_menu_item_listener_i *listener) { listener->on_item_selected_changed(this); });
}

bool key_menu_item_c::set(QString key, QByteArray value)
{
    if (key != translate_text_key)
        return false;
    QDataStream stream(value);
    bool translate = false;
    stream >> translate;
    m_translate = translate;
    if (!translate)
        return true;
    qint64 text_id = 0;
    stream >> text_id;
    m_text_id = text_id;
    if (m_text_id != 0) {
        if (!m_subscribed) {
            subscribe_messages(this, {MSG_LANGUAGE_CHANGED});
            m_subscribed = true;
        }
        translate_name();
    }
    return true;
}

void key_menu_item_c::on_msg_notify(u32 msg_id, QByteArray)
{
    if (msg_id == MSG_LANGUAGE_CHANGED && m_translate && m_text_id != 0)
        translate_name();
}

void key_menu_item_c::translate_name()
{
    // Stored directly: a language change repaints every panel anyway.
    m_name = get_translated_text(u32(m_text_id));
}
