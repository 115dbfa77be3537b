#pragma once
// One sub-function for each key listener of a function that serves keys on several devices.
#include "quickdeck/core/quickdeck_sub_func.h"

#include <functional>
#include <map>
#include <memory>

class sub_func_keys_c {
public:
    ~sub_func_keys_c() { clear(nullptr); }

    /// A new sub-function for the listener, in `initial_state`, lit at once.
    quickdeck_sub_func_c *add(quickdeck_key_listener_i *listener, quickdeck_sub_func_owner_i *owner, int function_id,
                              quickdeck_mgr_i *mgr, int initial_state);
    /// Takes the listener's key out of its effect and deletes it; false when it had none.
    bool remove(quickdeck_key_listener_i *listener, quickdeck_effect_mgr_i *effects);
    quickdeck_sub_func_c *find(quickdeck_key_listener_i *listener) const;
    void for_each(const std::function<void(quickdeck_sub_func_c *)> &visit) const;
    bool empty() const { return m_keys.empty(); }
    /// Every key leaves its effect, then all go.
    void clear(quickdeck_effect_mgr_i *effects);

private:
    std::map<quickdeck_key_listener_i *, std::unique_ptr<quickdeck_sub_func_c>> m_keys;
};
