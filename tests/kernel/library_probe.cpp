// A library that the kernel's tests put in the place of one of the suite's libraries: it notes
// which of the kernel's services are there when the kernel loads it.
#include "shared/services.h"

namespace {

int held_at_load = -1;

template <class S>
bool held(interface_i *kernel)
{
    auto *owner = query<typename owner_of<S>::type>(kernel);
    return owner && owner_of<S>::get(owner);
}

} // namespace

ORVEX_EXPORT void init_module(comp_creator_i *factory)
{
    interface_i *kernel = factory->owner();
    held_at_load = (held<message_center_i>(kernel) ? 1 : 0) | (held<queue_overlay_mgr_i>(kernel) ? 2 : 0);
}

/// What the kernel held when it loaded this library: bit 0 its message centre, bit 1 its overlay
/// queue; -1 before the load.
ORVEX_EXPORT int services_at_load()
{
    return held_at_load;
}
