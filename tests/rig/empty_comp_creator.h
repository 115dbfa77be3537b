#pragma once
// A component factory for test hosts that creates nothing and answers the host as its owner, so
// that a library's look-up chain reaches the host's services; a host may hand the ownership on.
#include "shared/framework.h"

namespace rig {

class empty_comp_creator final : public comp_creator_i {
public:
    explicit empty_comp_creator(interface_i *host) : m_host(host) { set_comp_creator(this); }
    /// Leaves a factory that was installed after this one.
    ~empty_comp_creator() override
    {
        if (comp_creator() == this)
            set_comp_creator(nullptr);
    }

    void *query_interface(const iid &asked) override { return answer_query<comp_creator_i>(this, asked); }
    void release() override {}
    void set_owner(interface_i *owner) override { m_host = owner; }
    interface_i *owner() override { return m_host; }
    void register_creator(comp_factory, u16) override {}
    void unregister_creator(u16) override {}
    void *create(u16, const iid &) override { return nullptr; }

private:
    interface_i *m_host;
};

}
