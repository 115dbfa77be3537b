#pragma once
// A message centre for test hosts that delivers each post from the event loop, after the post has
// returned, as the real one does; it keeps what was posted.
#include "shared/services.h"

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QPair>

namespace rig {

class queued_message_center : public message_center_i {
public:
    void post(u32 msg_id, QByteArray payload) override
    {
        posted.append({msg_id, payload});
        // A delivery still queued when the centre goes is dropped with its context.
        QMetaObject::invokeMethod(
            &m_context,
            [this, msg_id, payload] {
                for (msg_observer_i *observer : QList(m_observers.value(msg_id)))
                    if (m_observers.value(msg_id).contains(observer))
                        observer->on_msg_notify(msg_id, payload);
            },
            Qt::QueuedConnection);
    }
    void subscribe(u32 msg_id, msg_observer_i *observer) override
    {
        if (!m_observers[msg_id].contains(observer))
            m_observers[msg_id].append(observer);
    }
    void unsubscribe(msg_observer_i *observer) override
    {
        for (auto &list : m_observers)
            list.removeAll(observer);
    }

    int posts(u32 msg_id) const
    {
        int n = 0;
        for (const auto &p : posted)
            n += p.first == msg_id;
        return n;
    }
    int observers() const
    {
        int n = 0;
        for (const auto &list : m_observers)
            n += list.size();
        return n;
    }

    QList<QPair<u32, QByteArray>> posted;

private:
    QObject m_context;
    QMap<u32, QList<msg_observer_i *>> m_observers;
};

}
