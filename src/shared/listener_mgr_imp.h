#pragma once
#include "shared/framework.h"
#include "shared/listener_list.h"

/// The reusable `listener_mgr_i`: listeners in the order they came, told when the list goes away.
class listener_mgr_imp_c : public listener_mgr_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<listener_mgr_i>(this, asked); }
    void release() override { delete this; }
    void add_listener(listener_i *listener) override { m_listeners.add(listener); }
    void remove_listener(listener_i *listener) override { m_listeners.remove(listener); }
    ~listener_mgr_imp_c() override;

protected:
    const listener_list<listener_i> &listeners() const { return m_listeners; }

private:
    listener_list<listener_i> m_listeners;
};
