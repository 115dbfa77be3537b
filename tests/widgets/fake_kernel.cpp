#include "widgets/fake_kernel.h"

void *fake_language_registry_c::query_interface(const iid &asked)
{
    if (asked == language_mgr_i::id)
        return static_cast<language_mgr_i *>(this);
    return listener_mgr_imp_c::query_interface(asked);
}

void fake_language_registry_c::set_language(u16 index)
{
    m_language = index;
    listeners().notify([](listener_i *listener) {
        if (auto *language = query<language_listener_i>(listener))
            language->on_language_changed();
    });
}

fake_kernel_c::fake_kernel_c(bool with_registry)
    : m_registry(new fake_language_registry_c), m_with_registry(with_registry)
{}

fake_kernel_c::~fake_kernel_c()
{
    m_factory.reset();
    destroy_registry();
}

void *fake_kernel_c::query_interface(const iid &asked)
{
    if (asked == interface_i::id)
        return static_cast<interface_i *>(this);
    if (asked == listener_mgr_i::id && m_registry)
        return m_with_registry ? static_cast<listener_mgr_i *>(m_registry) : nullptr;
    return nullptr;
}

void fake_kernel_c::install()
{
    if (!m_factory)
        m_factory = std::make_unique<rig::empty_comp_creator>(this);
    else
        set_comp_creator(m_factory.get());
}

void fake_kernel_c::destroy_registry()
{
    delete m_registry;
    m_registry = nullptr;
}
