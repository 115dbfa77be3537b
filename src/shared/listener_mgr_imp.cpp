#include "shared/listener_mgr_imp.h"

listener_mgr_imp_c::~listener_mgr_imp_c()
{
    // Emptying the list is no removal: every listener it held hears that it is gone, even one
    // that removes itself while being told.
    for (listener_i *listener : m_listeners.take_all())
        listener->on_listener_mgr_destroyed(this);
}
