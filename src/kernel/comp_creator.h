#pragma once
#include "shared/framework.h"

#include <QHash>

/// The one component factory of the program: factories by component type, and the owner through
/// which every service is found.
class comp_creator_c final : public comp_creator_i {
public:
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void set_owner(interface_i *owner) override { m_owner = owner; }
    interface_i *owner() override { return m_owner; }
    void register_creator(comp_factory factory, u16 type) override;
    void unregister_creator(u16 type) override { m_factories.remove(type); }
    void *create(u16 type, const iid &asked) override;

private:
    interface_i *m_owner = nullptr;
    QHash<quint32, comp_factory> m_factories;
};
