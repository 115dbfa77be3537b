// The kernel's holder of the shared key-function menu.
#include "kernel/static_data_mgr.h"
#include "keyfunctions/key_function_catalogue.h"
#include "keyfunctions/key_menu.h"

#include <gtest/gtest.h>

namespace {

/// A root that counts its end.
class counted_root : public key_menu_c {
public:
    explicit counted_root(int &destroyed) : m_destroyed(destroyed) {}
    ~counted_root() override { ++m_destroyed; }

private:
    int &m_destroyed;
};

root_key_menu_owner_i *owner_of(static_data_mgr_c &mgr)
{
    return query<root_key_menu_owner_i>(static_cast<static_data_mgr_i *>(&mgr));
}

} // namespace

TEST(static_data_mgr, holds_the_default_tree_and_rebuilds_it_after_a_null_replace)
{
    static_data_mgr_c mgr([] { return QList<macro_menu_group>{{QStringLiteral("Game"), {{QStringLiteral("A"), 5}}}}; });
    root_key_menu_owner_i *owner = owner_of(mgr);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(query<interface_i>(static_cast<static_data_mgr_i *>(&mgr)),
              static_cast<interface_i *>(static_cast<static_data_mgr_i *>(&mgr)));
    EXPECT_EQ(key_function_row_count(), 211);

    key_menu_i *first = owner->get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count(), 17);
    EXPECT_EQ(owner->get(), first);
    key_menu_i *macros = as_menu(first->find_child(FUNC_CATEGORY_MACROS));
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->count(), 3) << "the macro groups join the two action items";

    owner->replace(first);
    EXPECT_EQ(owner->get(), first) << "replacing with the held root keeps it";
    owner->replace(nullptr);
    key_menu_i *rebuilt = owner->get();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->count(), 17);
    EXPECT_EQ(as_menu(rebuilt->find_child(FUNC_CATEGORY_MACROS))->count(), 3);
}

TEST(static_data_mgr, releases_a_replaced_root_and_the_held_one_at_its_end)
{
    int destroyed = 0;
    auto *mgr = new static_data_mgr_c;
    auto *mine = new counted_root(destroyed);
    owner_of(*mgr)->replace(mine);
    EXPECT_EQ(owner_of(*mgr)->get(), static_cast<key_menu_i *>(mine));
    EXPECT_EQ(as_menu(nullptr), nullptr);
    owner_of(*mgr)->replace(new counted_root(destroyed));
    EXPECT_EQ(destroyed, 1);
    static_cast<static_data_mgr_i *>(mgr)->release();
    EXPECT_EQ(destroyed, 2);
}
