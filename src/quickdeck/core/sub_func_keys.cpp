#include "quickdeck/core/sub_func_keys.h"

quickdeck_sub_func_c *sub_func_keys_c::add(quickdeck_key_listener_i *listener, quickdeck_sub_func_owner_i *owner,
                                           int function_id, quickdeck_mgr_i *mgr, int initial_state)
{
    auto sub = std::make_unique<quickdeck_sub_func_c>(owner, function_id);
    sub->set_mgr(mgr);
    sub->do_action(initial_state, nullptr);
    sub->add_listener(listener);
    auto *raw = sub.get();
    m_keys[listener] = std::move(sub);
    raw->start();
    return raw;
}

bool sub_func_keys_c::remove(quickdeck_key_listener_i *listener, quickdeck_effect_mgr_i *effects)
{
    auto found = m_keys.find(listener);
    if (found == m_keys.end())
        return false;
    found->second->remove_listener(listener);
    if (effects)
        effects->remove_effect(found->second.get());
    m_keys.erase(found);
    return true;
}

quickdeck_sub_func_c *sub_func_keys_c::find(quickdeck_key_listener_i *listener) const
{
    auto found = m_keys.find(listener);
    return found == m_keys.end() ? nullptr : found->second.get();
}

void sub_func_keys_c::for_each(const std::function<void(quickdeck_sub_func_c *)> &visit) const
{
    for (const auto &[listener, sub] : m_keys)
        visit(sub.get());
}

void sub_func_keys_c::clear(quickdeck_effect_mgr_i *effects)
{
    if (effects)
        for (const auto &[listener, sub] : m_keys)
            effects->remove_effect(sub.get());
    m_keys.clear();
}
