// The edits that keep a key menu in step with the macro library.
#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_menu.h"
#include "macros/manager/macro_menu_edits.h"

#include <QDataStream>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// A MACROS category with two action items and the groups given, each with its macros.
struct macro_tree {
    explicit macro_tree(QList<QPair<QString, QStringList>> groups)
    {
        root.set_name(QStringLiteral("MACROS"));
        root.set_id(FUNC_CATEGORY_MACROS);
        create_key_menu_item(&root, QStringLiteral("RECORD"), 0xFE01, {}, {}, false);
        create_key_menu_item(&root, QStringLiteral("MANAGE"), 0xFE04, {}, {}, false);
        u32 id = 1;
        for (const auto &[name, macros] : groups) {
            key_menu_i *group = create_key_menu_category(&root, name, {}, false, FUNC_CATEGORY_MACROS);
            for (const QString &macro : macros)
                create_key_menu_item(group, macro, KEY_FUNCTION_MACRO, {}, macro_item_data(id++), false);
        }
    }

    key_menu_i *start() { return &root; }
    key_menu_i *group(int index) { return as_menu(root.child_at(2 + index)); }
    /// The names of a category's children.
    static QStringList names(key_menu_i *category)
    {
        QStringList list;
        for (int i = 0; category && i < category->count(); ++i)
            list.append(category->child_at(i)->name());
        return list;
    }

    key_menu_c root;
};

QString name_of(key_menu_i *category)
{
    return query<key_menu_item_i>(category)->name();
}

} // namespace

TEST(macro_menu_edits, groups_and_macros_are_found_by_their_exact_names)
{
    macro_tree tree({{QStringLiteral("Game"), {QStringLiteral("Jump"), QStringLiteral("Jump")}},
                     {QStringLiteral("game"), {QStringLiteral("Run")}}});
    EXPECT_EQ(find_macro_menu_item(tree.start(), QStringLiteral("Game"), QStringLiteral("jump")), nullptr);
    EXPECT_EQ(find_macro_menu_item(tree.start(), QStringLiteral("game"), QStringLiteral("Jump")), nullptr);
    EXPECT_EQ(find_macro_menu_item(tree.start(), QStringLiteral("Game"), QStringLiteral("Jump")),
              tree.group(0)->child_at(0))
        << "of two macros of one name, the first";

    // Deleting "game" leaves "Game" alone.
    EXPECT_TRUE(remove_macro_group_menu(tree.start(), QStringLiteral("game")));
    EXPECT_EQ(macro_tree::names(tree.start()),
              (QStringList{QStringLiteral("RECORD"), QStringLiteral("MANAGE"), QStringLiteral("Game")}));
    EXPECT_FALSE(remove_macro_group_menu(tree.start(), QStringLiteral("game")));

    EXPECT_TRUE(
        rename_macro_menu_item(tree.start(), QStringLiteral("Game"), QStringLiteral("Jump"), QStringLiteral("Leap")));
    EXPECT_TRUE(remove_macro_menu_item(tree.start(), QStringLiteral("Game"), QStringLiteral("Jump")));
    EXPECT_EQ(macro_tree::names(tree.group(0)), QStringList{QStringLiteral("Leap")});
    EXPECT_FALSE(rename_macro_menu_item(tree.start(), QStringLiteral("GAME"), QStringLiteral("Leap"), QString()));
    EXPECT_FALSE(add_macro_menu_item(tree.start(), QStringLiteral("GAME"), QStringLiteral("Walk"), 9));
    EXPECT_EQ(tree.group(0)->count(), 1) << "a group that doesn't exist gets nothing";
}

TEST(macro_menu_edits, never_take_the_start_category_for_a_group)
{
    macro_tree tree({{QStringLiteral("MACROS"), {QStringLiteral("Jump")}}});
    EXPECT_TRUE(add_macro_menu_item(tree.start(), QStringLiteral("MACROS"), QStringLiteral("Duck"), 7));
    EXPECT_EQ(tree.start()->count(), 3) << "the category itself gets no item";
    EXPECT_EQ(macro_tree::names(tree.group(0)), (QStringList{QStringLiteral("Jump"), QStringLiteral("Duck")}));
    key_menu_item_i *duck = tree.group(0)->child_at(1);
    EXPECT_EQ(duck->function_id(), KEY_FUNCTION_MACRO);
    EXPECT_EQ(duck->data(), macro_item_data(7));
    EXPECT_TRUE(duck->has_context_menu());
    EXPECT_FALSE(duck->category_mark());
    EXPECT_TRUE(duck->icon().isEmpty());

    EXPECT_TRUE(rename_macro_group_menu(tree.start(), QStringLiteral("MACROS"), QStringLiteral("Mine")));
    EXPECT_EQ(tree.root.name(), QStringLiteral("MACROS"));
    EXPECT_EQ(name_of(tree.group(0)), QStringLiteral("Mine"));
    EXPECT_FALSE(rename_macro_group_menu(tree.start(), QStringLiteral("MACROS"), QStringLiteral("Other")));
    EXPECT_FALSE(remove_macro_group_menu(tree.start(), QStringLiteral("MACROS")));
    EXPECT_EQ(tree.start()->count(), 3);

    // An empty start has nothing below it; a null one makes every edit fail.
    key_menu_c lone;
    lone.set_name(QStringLiteral("Game"));
    lone.set_id(FUNC_CATEGORY_MACROS);
    EXPECT_FALSE(add_macro_menu_item(&lone, QStringLiteral("Game"), QStringLiteral("Jump"), 1));
    EXPECT_EQ(lone.count(), 0);
    EXPECT_FALSE(add_macro_menu_item(nullptr, QStringLiteral("Game"), QStringLiteral("Jump"), 1));
    EXPECT_EQ(find_macro_menu_item(nullptr, QStringLiteral("Game"), QStringLiteral("Jump")), nullptr);
    EXPECT_EQ(insert_macro_group_menu(nullptr, QStringLiteral("G"), {}, {}, true, FUNC_CATEGORY_MACROS), nullptr);
    EXPECT_FALSE(remove_macro_group_menu(nullptr, QStringLiteral("G")));
    EXPECT_FALSE(rename_macro_group_menu(nullptr, QStringLiteral("G"), QStringLiteral("H")));
}

TEST(macro_menu_edits, a_macro_search_goes_on_past_a_group_of_that_name_that_lacks_it)
{
    macro_tree tree(
        {{QStringLiteral("Game"), {QStringLiteral("Jump")}}, {QStringLiteral("Game"), {QStringLiteral("Run")}}});
    EXPECT_EQ(find_macro_menu_item(tree.start(), QStringLiteral("Game"), QStringLiteral("Run")),
              tree.group(1)->child_at(0));
    // A category of another id is no group for the macro searches, but is for a rename.
    query<key_menu_item_i>(tree.group(1))->set_id(FUNC_CATEGORY_OPEN);
    EXPECT_EQ(find_macro_menu_item(tree.start(), QStringLiteral("Game"), QStringLiteral("Run")), nullptr);
}

TEST(macro_menu_edits, a_copy_goes_after_the_child_at_its_index)
{
    struct row {
        int index;
        QStringList names;
    };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C"), n = QStringLiteral("N");
    for (const row &r : {row{0, {a, n, b, c}}, row{2, {a, b, c, n}}, row{3, {a, b, c, n}}, row{-1, {a, b, c, n}}}) {
        macro_tree tree({{QStringLiteral("Game"), {a, b, c}}});
        EXPECT_TRUE(insert_macro_menu_item(tree.start(), QStringLiteral("Game"), n, 5, r.index));
        EXPECT_EQ(macro_tree::names(tree.group(0)), r.names) << "index " << r.index;
    }
}

TEST(macro_menu_edits, a_new_group_goes_before_its_reference_or_at_the_end)
{
    macro_tree tree({{QStringLiteral("First"), {}}});
    const QString icon = QStringLiteral("://resource/graphic/icons/functions/key-macro.png");
    key_menu_i *front = insert_macro_group_menu(tree.start(), QStringLiteral("New"), QStringLiteral("First"), icon,
                                                true, FUNC_CATEGORY_MACROS);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(tree.group(0), front);
    auto *node = query<key_menu_item_i>(front);
    EXPECT_EQ(node->name(), QStringLiteral("New"));
    EXPECT_EQ(node->icon(), icon);
    EXPECT_EQ(node->function_id(), FUNC_CATEGORY_MACROS);
    EXPECT_TRUE(node->category_mark());
    EXPECT_TRUE(node->has_context_menu());

    EXPECT_EQ(insert_macro_group_menu(tree.start(), QStringLiteral("Lost"), QStringLiteral("Nowhere"), icon, true,
                                      FUNC_CATEGORY_MACROS),
              nullptr);
    EXPECT_EQ(tree.start()->count(), 4) << "a reference that isn't there makes nothing";
    key_menu_i *last =
        insert_macro_group_menu(tree.start(), QStringLiteral("Last"), {}, {}, false, FUNC_CATEGORY_MACROS);
    EXPECT_EQ(tree.start()->child_at(4), query<key_menu_item_i>(last));

    // The first group's place is taken by the group category, whatever it is named; without a
    // group the new one goes at the end.
    key_menu_i *first =
        insert_first_macro_group_menu(tree.start(), QStringLiteral("Top"), icon, true, FUNC_CATEGORY_MACROS);
    EXPECT_EQ(tree.group(0), first);
    EXPECT_TRUE(query<key_menu_item_i>(first)->has_context_menu());
    macro_tree bare({});
    EXPECT_EQ(as_menu(bare.start()->child_at(2)),
              insert_first_macro_group_menu(bare.start(), QStringLiteral("Only"), {}, false, FUNC_CATEGORY_MACROS));
    EXPECT_EQ(insert_first_macro_group_menu(nullptr, QStringLiteral("G"), {}, false, FUNC_CATEGORY_MACROS), nullptr);

    // Any node may be the reference, an item too.
    key_menu_i *inner = insert_macro_group_menu(tree.start(), QStringLiteral("Inner"), QStringLiteral("RECORD"), {},
                                                false, FUNC_CATEGORY_MACROS);
    EXPECT_EQ(tree.start()->child_at(0), query<key_menu_item_i>(inner));
}
