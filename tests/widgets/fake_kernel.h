#pragma once
// A kernel for the toolkit's tests and gallery: a component factory whose owner answers the
// listener registry, which in turn answers the language manager.
#include "rig/empty_comp_creator.h"
#include "shared/kernel_interfaces.h"
#include "shared/listener_mgr_imp.h"

#include <memory>

class fake_language_registry_c : public listener_mgr_imp_c, public language_mgr_i {
public:
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    u16 language() override { return m_language; }
    /// Tells every registered language listener, as the kernel does.
    void set_language(u16 index) override;
    using listener_mgr_imp_c::listeners;

private:
    u16 m_language = 0;
};

class fake_kernel_c : public interface_i {
public:
    explicit fake_kernel_c(bool with_registry = true);
    virtual ~fake_kernel_c();
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    fake_language_registry_c *registry() const { return m_registry; }
    /// Makes this kernel the one that `comp_creator()` leads to, until destroyed.
    void install();
    /// The registry goes away first, as at the kernel's stop.
    void destroy_registry();

private:
    fake_language_registry_c *m_registry = nullptr;
    bool m_with_registry;
    std::unique_ptr<rig::empty_comp_creator> m_factory;
};
