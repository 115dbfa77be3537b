#pragma once
// A key function that serves keys on several devices at once: each key listener gets a
// sub-function of its own, which the effect threads light on its own.
#include "quickdeck/core/sub_func_keys.h"

template <class Base>
class keyed_func_c : public Base, public quickdeck_sub_func_owner_i {
public:
    void add_listener(quickdeck_key_listener_i *listener) override
    {
        if (!listener || this->listeners().contains(listener))
            return;
        Base::add_listener(listener);
        m_keys.add(listener, this, this->function_id(), this->mgr(), initial_state());
    }
    /// The manager stops the function when its last key goes.
    void remove_listener(quickdeck_key_listener_i *listener) override
    {
        if (!this->listeners().contains(listener) || !m_keys.find(listener))
            return;
        m_keys.remove(listener, this->effect_manager());
        this->drop_listener(listener);
    }

    /// The key of a listener, or null.
    quickdeck_sub_func_c *key(quickdeck_key_listener_i *listener) const { return m_keys.find(listener); }

protected:
    using Base::Base;
    ~keyed_func_c() override { m_keys.clear(this->effect_manager()); }

    /// The state of a new key, before its device reports.
    virtual int initial_state() const = 0;

    /// Calls `visit` with the effect manager and each key; nothing without an effect manager.
    template <class F>
    void for_each_key(F &&visit)
    {
        if (auto *effects = this->effect_manager())
            m_keys.for_each([&](quickdeck_sub_func_c *sub) { visit(effects, sub); });
    }
    void remove_sub_effects()
    {
        for_each_key([](quickdeck_effect_mgr_i *effects, quickdeck_sub_func_c *sub) { effects->remove_effect(sub); });
    }

    sub_func_keys_c m_keys;
};
