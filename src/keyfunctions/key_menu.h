#pragma once
// A category of a key menu: owns its children in display order.
#include "keyfunctions/key_menu_item.h"

#include <QList>

class key_menu_c : public key_menu_item_c, public key_menu_i {
public:
    key_menu_c() = default;
    ~key_menu_c() override;

    // interface_i, for every part
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // key_menu_item_i: a category answers for its subtree
    void set_owner(key_menu_item_client_i *owner) override;
    bool is_enabled() override;
    bool has_id(key_function_id function) override;

    // key_menu_i
    void add(key_menu_item_i *item) override;
    void insert_before(key_menu_item_i *item, key_menu_item_i *reference) override;
    void insert_after(key_menu_item_i *item, key_menu_item_i *reference) override;
    bool is_menu() override { return true; }
    void clear() override;
    void remove(key_menu_item_i *item) override;
    int count() override { return int(m_children.size()); }
    key_menu_item_i *child_at(int index) override;
    key_menu_item_i *find_child(key_function_id function) override;
    int index_of(key_menu_item_i *item) override;
    bool contains(key_menu_item_i *item) override;
    void set_always_enabled(bool on) override { m_always_enabled = on; }
    void set_enabled_all(bool on) override;
    bool is_id_enabled(key_function_id function) override;
    bool set_id_enabled(key_function_id function, bool on) override;
    void select_item(key_menu_item_i *item) override;
    void select_id(key_function_id function) override;

private:
    /// Parent and owner for a node that is about to become a child at `position`.
    void adopt(key_menu_item_i *item, qsizetype position);

    QList<key_menu_item_i *> m_children;
    bool m_always_enabled = false;
};

/// The category part of a node, or null for an item.
key_menu_i *as_menu(key_menu_item_i *node);
