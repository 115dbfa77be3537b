#include "kernel/comp_creator.h"

void *comp_creator_c::query_interface(const iid &asked)
{
    if (asked == interface_i::id || asked == comp_creator_i::id)
        return static_cast<comp_creator_i *>(this);
    return nullptr;
}

void comp_creator_c::register_creator(comp_factory factory, u16 type)
{
    // A null factory replaces the earlier one too: the type then makes nothing.
    if (factory)
        m_factories.insert(type, factory);
    else
        m_factories.remove(type);
}

void *comp_creator_c::create(u16 type, const iid &asked)
{
    const comp_factory factory = m_factories.value(type);
    interface_i *object = factory ? factory() : nullptr;
    if (!object)
        return nullptr;
    void *part = object->query_interface(asked);
    // Nobody would own an object that cannot be asked for: release it here.
    if (!part)
        object->release();
    return part;
}
