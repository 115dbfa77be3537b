#include "message_center.h"

#include <QCoreApplication>
#include <QMetaObject>

message_center_c::message_center_c()
{
    // Posts from any thread are delivered on the thread of the application object.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

void message_center_c::post(u32 msg_id, QByteArray payload)
{
    QMetaObject::invokeMethod(
        this, [this, msg_id, payload = std::move(payload)] { deliver(msg_id, payload); }, Qt::QueuedConnection);
}

void message_center_c::deliver(u32 msg_id, const QByteArray &payload)
{
    const auto found = m_observers.constFind(msg_id);
    if (found == m_observers.constEnd())
        return;
    // A copy of the list: a handler may change the subscriptions, and so grow the hash, while it is told.
    const listener_list<msg_observer_i> observers = *found;
    observers.notify([&](msg_observer_i *observer) {
        const auto current = m_observers.constFind(msg_id);
        if (current != m_observers.constEnd() && current->contains(observer))
            observer->on_msg_notify(msg_id, payload);
    });
}

void message_center_c::subscribe(u32 msg_id, msg_observer_i *observer)
{
    m_observers[msg_id].add(observer);
}

void message_center_c::unsubscribe(msg_observer_i *observer)
{
    for (auto &observers : m_observers)
        observers.remove(observer);
}
