#include "kernel/static_data_mgr.h"
#include "keyfunctions/key_function_catalogue.h"

static_data_mgr_c::static_data_mgr_c(macro_groups_fn macro_groups) : m_macro_groups(std::move(macro_groups))
{
    m_root = build();
}

static_data_mgr_c::~static_data_mgr_c()
{
    if (m_root)
        m_root->release();
}

void *static_data_mgr_c::query_interface(const iid &asked)
{
    if (asked == interface_i::id)
        return static_cast<interface_i *>(static_cast<static_data_mgr_i *>(this));
    return asked == root_key_menu_owner_i::id ? static_cast<root_key_menu_owner_i *>(this) : nullptr;
}

key_menu_i *static_data_mgr_c::build()
{
    init_key_function_catalogue();
    return build_default_key_menu(m_macro_groups ? m_macro_groups() : QList<macro_menu_group>{});
}

key_menu_i *static_data_mgr_c::get()
{
    if (!m_root)
        m_root = build();
    return m_root;
}

void static_data_mgr_c::replace(key_menu_i *root)
{
    if (m_root && m_root != root)
        m_root->release();
    m_root = root;
}
