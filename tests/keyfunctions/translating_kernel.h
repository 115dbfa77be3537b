#pragma once
// A kernel with a message centre that delivers at once and a translator whose texts name the
// language, so that a test sees which names were translated and when.
#include "rig/empty_comp_creator.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QMap>
#include <QSet>

class translating_kernel : public message_center_owner_i,
                           public translator_mgr_owner_i,
                           public message_center_i,
                           public translator_mgr_i {
public:
    translating_kernel() : m_factory(static_cast<message_center_owner_i *>(this)) {}

    void *query_interface(const iid &asked) override
    {
        if (asked == interface_i::id)
            return static_cast<interface_i *>(static_cast<message_center_owner_i *>(this));
        return answer_query<message_center_owner_i, translator_mgr_owner_i>(this, asked);
    }
    void release() override {}

    message_center_i *message_center() override { return with_message_center ? this : nullptr; }
    translator_mgr_i *translator_mgr() override { return this; }

    // message_center_i
    void post(u32 msg_id, QByteArray payload) override
    {
        for (msg_observer_i *observer : QList(observers.value(msg_id)))
            observer->on_msg_notify(msg_id, payload);
    }
    void subscribe(u32 msg_id, msg_observer_i *observer) override
    {
        if (!observers[msg_id].contains(observer))
            observers[msg_id].append(observer);
    }
    void unsubscribe(msg_observer_i *observer) override
    {
        for (auto &list : observers)
            list.removeAll(observer);
    }

    // translator_mgr_i: "<language>:<id>"
    QString translate(QString source) override { return source; }
    QString text(u32 text_id) override { return language + u':' + QString::number(text_id); }

    void change_language(const QString &name)
    {
        language = name;
        post(MSG_LANGUAGE_CHANGED, {});
    }
    int subscribers(u32 msg_id) const { return int(observers.value(msg_id).size()); }

    /// Leads `comp_creator()` to this kernel.
    rig::empty_comp_creator m_factory;
    QString language = QStringLiteral("en");
    bool with_message_center = true;
    QMap<u32, QList<msg_observer_i *>> observers;
};
