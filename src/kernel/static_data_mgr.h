#pragma once
// The kernel's data that lives for the whole run: the key-function catalogue and the root of the
// menu tree that every device page shares.
#include "keyfunctions/default_key_menu.h"
#include "shared/key_menu_interfaces.h"

#include <functional>

class static_data_mgr_c : public static_data_mgr_i, public root_key_menu_owner_i {
public:
    /// The macro library's groups for the tree's macro category; none without the library.
    using macro_groups_fn = std::function<QList<macro_menu_group>()>;

    /// Fills the catalogue and builds the default tree.
    explicit static_data_mgr_c(macro_groups_fn macro_groups = {});
    ~static_data_mgr_c() override;
    static_data_mgr_c(const static_data_mgr_c &) = delete;
    static_data_mgr_c &operator=(const static_data_mgr_c &) = delete;

    // interface_i, for both parts
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // root_key_menu_owner_i
    key_menu_i *get() override;
    void replace(key_menu_i *root) override;

private:
    key_menu_i *build();

    macro_groups_fn m_macro_groups;
    key_menu_i *m_root = nullptr;
};
