#pragma once
// A kernel of the test's own for the macro manager: the translating kernel's message centre, which
// delivers at once, recording every post; the shared key-function tree; a module manager and a
// product database whose device categories the test sets; and a main window content widget.
#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_function_catalogue.h"
#include "keyfunctions/translating_kernel.h"
#include "rig/product_database.h"
#include "shared/device_interfaces.h"

#include <QWidget>

class macro_kernel : public translating_kernel,
                     public static_data_mgr_owner_i,
                     public module_mgr_owner_i,
                     public settings_tool_owner_i,
                     public main_widget_owner_i,
                     public static_data_mgr_i,
                     public root_key_menu_owner_i,
                     public module_mgr_i,
                     public rig::product_database {
public:
    macro_kernel() { init_key_function_catalogue(); }
    ~macro_kernel()
    {
        if (root)
            root->release();
    }

    void *query_interface(const iid &asked) override
    {
        if (void *own = answer_query<static_data_mgr_owner_i, module_mgr_owner_i, settings_tool_owner_i,
                                     main_widget_owner_i, root_key_menu_owner_i>(this, asked);
            own && asked != interface_i::id)
            return own;
        return translating_kernel::query_interface(asked);
    }
    void release() override {}

    // owners
    static_data_mgr_i *static_data_mgr() override { return root ? this : nullptr; }
    module_mgr_i *module_mgr() override { return this; }
    settings_tool_i *settings_tool() override { return this; }
    QWidget *main_widget() override { return window_open ? &content : nullptr; }
    QRect main_widget_rect() override { return content.geometry(); }

    // message_center_i: every post recorded, then delivered
    void post(u32 msg_id, QByteArray payload) override
    {
        posted.append({msg_id, payload});
        translating_kernel::post(msg_id, payload);
    }
    int subscribers_total() const
    {
        int n = 0;
        for (const auto &list : observers)
            n += int(list.size());
        return n;
    }
    QList<QByteArray> payloads(u32 msg_id) const
    {
        QList<QByteArray> list;
        for (const auto &[id, payload] : posted)
            if (id == msg_id)
                list.append(payload);
        return list;
    }

    // root_key_menu_owner_i
    key_menu_i *get() override { return root; }
    void replace(key_menu_i *) override {}
    /// The shared tree's MACROS category.
    key_menu_i *macros() { return query<key_menu_i>(root->find_child(FUNC_CATEGORY_MACROS)); }

    // module_mgr_i: the loaded types are the keys of `categories`
    void init() override {}
    void load_module(u16) override {}
    void unload_module(u16) override {}
    void set_define_value(u16, u16) override {}
    void remove_define_value(u16) override {}
    u16 module_count() override { return 0; }
    device_module_i *module_at(u16) override { return nullptr; }
    device_module_i *find_module(u16) override { return nullptr; }
    device_module_i *active_module() override { return nullptr; }
    dravel_coordinator_i *dravel_coordinator() override { return nullptr; }
    QList<u16> available_types() override { return {}; }
    QList<u16> loaded_types() override { return categories.keys(); }
    QList<u16> missing_module_types() override { return {}; }
    void set_active_module(device_module_i *) override {}
    void set_active_type(u16) override {}

    QList<QPair<u32, QByteArray>> posted;
    /// The shared tree, once the test builds it.
    key_menu_i *root = nullptr;
    QWidget content;
    bool window_open = true;
};
