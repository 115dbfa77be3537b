#pragma once
#include "shared/listener_list.h"
#include "shared/services.h"

#include <QHash>
#include <QObject>

/// Delivers each post to the observers of its id on the GUI thread, after the post returns. A
/// handler may post, subscribe and unsubscribe; an observer removed before its turn is not called.
class message_center_c final : public QObject, public message_center_i {
public:
    message_center_c();

    void *query_interface(const iid &asked) override { return answer_query<message_center_i>(this, asked); }
    void release() override { delete this; }
    void post(u32 msg_id, QByteArray payload) override;
    void subscribe(u32 msg_id, msg_observer_i *observer) override;
    void unsubscribe(msg_observer_i *observer) override;

private:
    void deliver(u32 msg_id, const QByteArray &payload);

    QHash<u32, listener_list<msg_observer_i>> m_observers;
};
