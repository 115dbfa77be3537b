#pragma once
#include "shared/kernel_access.h"

#include <QList>
#include <QPair>

namespace rig {

/// Records the messages of the given ids that the message centre delivers.
class message_recorder : public msg_observer_i {
public:
    explicit message_recorder(std::initializer_list<u32> ids) { subscribe_messages(this, ids); }
    ~message_recorder() override { unsubscribe_messages(this); }

    void *query_interface(const iid &asked) override { return answer_query<msg_observer_i>(this, asked); }
    void release() override {}
    void on_msg_notify(u32 id, QByteArray payload) override { received.append({id, payload}); }

    int count(u32 id) const
    {
        int n = 0;
        for (const auto &message : received)
            n += message.first == id;
        return n;
    }
    QList<u32> ids() const
    {
        QList<u32> list;
        for (const auto &message : received)
            list.append(message.first);
        return list;
    }

    QList<QPair<u32, QByteArray>> received;
};

}
