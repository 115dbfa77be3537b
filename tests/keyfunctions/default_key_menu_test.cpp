// The default tree of assignable functions and the builders that add to it.
#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_function_catalogue.h"
#include "keyfunctions/key_menu.h"
#include "keyfunctions/translating_kernel.h"

#include <QDataStream>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QList<key_function_id> child_ids(key_menu_i *category)
{
    QList<key_function_id> ids;
    for (int i = 0; i < category->count(); ++i)
        ids.append(category->child_at(i)->function_id());
    return ids;
}

/// Every node below `category`, depth first.
void collect(key_menu_i *category, QList<key_menu_item_i *> &nodes)
{
    for (int i = 0; i < category->count(); ++i) {
        key_menu_item_i *child = category->child_at(i);
        nodes.append(child);
        if (key_menu_i *sub = as_menu(child))
            collect(sub, nodes);
    }
}

key_menu_i *sub_category(key_menu_i *parent, key_function_id function)
{
    return as_menu(parent->find_child(function));
}

class default_key_menu : public ::testing::Test {
protected:
    void SetUp() override { init_key_function_catalogue(); }
    void TearDown() override
    {
        if (root)
            root->release();
    }

    translating_kernel kernel;
    key_menu_i *root = nullptr;
};

} // namespace

TEST_F(default_key_menu, holds_each_placed_function_once_in_its_category)
{
    root = build_default_key_menu();
    EXPECT_EQ(child_ids(root),
              (QList<key_function_id>{0x0600, 0x0C00, 0x0000, 0xFF00, 0xFF01, 0xFF02, 0xFF03, 0xFF04, 0xFF05, 0xFF06,
                                      0xFF07, 0xFF08, 0xFF09, 0xFF0B, 0xFF0A, 0xFF11, 0xFF15}));
    EXPECT_EQ(root->index_of(root->find_child(FUNC_CATEGORY_TIMER)), 14);

    key_menu_i *open = sub_category(root, FUNC_CATEGORY_OPEN);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(child_ids(open), (QList<key_function_id>{0x0B02, 0x0B01, 0x0B05, 0x0B07, 0x0B06, 0xFF0C, 0xFF0D}));
    EXPECT_EQ(sub_category(open, FUNC_CATEGORY_OPEN_FOLDER_PRESETS)->count(), 11);
    EXPECT_EQ(sub_category(root, FUNC_CATEGORY_QUICKDECK)->count(), 23);
    EXPECT_EQ(sub_category(root, FUNC_CATEGORY_STANDARD)->count(), 34);
    EXPECT_EQ(sub_category(root, FUNC_CATEGORY_WINDOWS_FUNCTIONS)->count(), 17);
    EXPECT_EQ(child_ids(sub_category(root, FUNC_CATEGORY_MACROS)), (QList<key_function_id>{0xFE01, 0xFE04}));
    EXPECT_EQ(child_ids(sub_category(root, FUNC_CATEGORY_DRAVEL)),
              (QList<key_function_id>{0x0A01, 0x0A0B, 0x0A03, 0x0A04, 0x0A05}));

    QList<key_menu_item_i *> nodes;
    collect(root, nodes);
    QSet<key_function_id> items;
    int categories = 0, item_count = 0;
    for (key_menu_item_i *node : nodes) {
        if (as_menu(node)) {
            ++categories;
            EXPECT_TRUE(node->category_mark());
            EXPECT_EQ(node->function_id() >> 8, FUNC_GROUP_CATEGORY);
            continue;
        }
        ++item_count;
        EXPECT_FALSE(node->category_mark());
        EXPECT_TRUE(node->data().isEmpty());
        EXPECT_FALSE(items.contains(node->function_id())) << node->function_id();
        items.insert(node->function_id());
        EXPECT_EQ(node->icon(), key_function_icon(node->function_id()));
    }
    EXPECT_EQ(categories, 16);
    EXPECT_EQ(item_count, 158);
    for (key_function_id unplaced : {0x0700, 0x080B, 0x0810, 0x0811, 0x08A0, 0x08A1, 0x08A3, 0x08A4, 0x0903, 0x0906,
                                     0x0D13, 0xFE0A, 0xFD00, 0xFD18})
        EXPECT_FALSE(items.contains(unplaced)) << unplaced;
}

TEST_F(default_key_menu, names_are_translated_except_where_no_text_id_exists)
{
    root = build_default_key_menu({{QStringLiteral("Game"), {{QStringLiteral("Reload"), 7}}}});
    EXPECT_EQ(root->child_at(0)->name(), QStringLiteral("en:561"));
    kernel.change_language(QStringLiteral("de"));

    QList<key_menu_item_i *> nodes;
    collect(root, nodes);
    for (key_menu_item_i *node : nodes) {
        const key_function_id function = node->function_id();
        const bool macro_node = function == KEY_FUNCTION_MACRO || (as_menu(node) && node->parent() != root);
        if (function == FUNC_CATEGORY_DRAVEL)
            EXPECT_EQ(node->name(), QStringLiteral("DRAVEL"));
        else if (function == FUNC_CATEGORY_SYSTEM_OS)
            EXPECT_EQ(node->name(), QStringLiteral("SYSTEM & OS"));
        else if (macro_node && function != FUNC_CATEGORY_OPEN_FOLDER_PRESETS &&
                 function != FUNC_CATEGORY_OPEN_SOFTWARE_PRESETS)
            EXPECT_FALSE(node->name().startsWith(u"de:")) << node->name().toStdString();
        else
            EXPECT_EQ(node->name(), QStringLiteral("de:") + QString::number(*key_function_text_id(function)))
                << function;
    }
    key_menu_item_i *group = sub_category(root, FUNC_CATEGORY_MACROS)->child_at(2);
    ASSERT_NE(as_menu(group), nullptr);
    EXPECT_EQ(group->name(), QStringLiteral("Game"));
    EXPECT_EQ(as_menu(group)->child_at(0)->name(), QStringLiteral("Reload"));
}

TEST_F(default_key_menu, macro_groups_follow_the_action_items)
{
    root = build_default_key_menu(
        {{QStringLiteral("Game"),
          {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 0x01020304}, {QStringLiteral("C"), 0xFFFFFFFF}}},
         {QStringLiteral("Work"), {}}});
    key_menu_i *macros = sub_category(root, FUNC_CATEGORY_MACROS);
    EXPECT_EQ(child_ids(macros), (QList<key_function_id>{0xFE01, 0xFE04, 0xFF01, 0xFF01}));
    key_menu_i *game = as_menu(macros->child_at(2));
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(macros->child_at(2)->category_mark());
    EXPECT_EQ(macros->child_at(2)->icon(), key_function_icon(KEY_FUNCTION_MACRO));
    EXPECT_EQ(as_menu(macros->child_at(3))->count(), 0);
    ASSERT_EQ(game->count(), 3);
    const QByteArray expected[] = {QByteArray::fromHex("00000001"), QByteArray::fromHex("01020304"),
                                   QByteArray::fromHex("ffffffff")};
    for (int i = 0; i < 3; ++i) {
        key_menu_item_i *macro = game->child_at(i);
        EXPECT_EQ(macro->function_id(), KEY_FUNCTION_MACRO);
        EXPECT_EQ(macro->data(), expected[i]);
        EXPECT_FALSE(macro->category_mark());
        EXPECT_EQ(macro->icon(), QStringLiteral("://resource/graphic/icons/functions/key-macro.png"));
    }
    EXPECT_EQ(game->child_at(1)->name(), QStringLiteral("B"));
}

TEST_F(default_key_menu, builders_without_a_parent_make_nothing)
{
    EXPECT_EQ(create_key_menu_item(nullptr, QStringLiteral("X"), 1, {}, {}, false), nullptr);
    EXPECT_EQ(create_key_menu_category(nullptr, QStringLiteral("X"), {}, true, 0xFF00), nullptr);
    EXPECT_EQ(add_key_menu_item(nullptr, 0x0101, {}, false), nullptr);
    EXPECT_EQ(add_key_menu_category(nullptr, QStringLiteral("X"), {}, true, 0xFF00), nullptr);
    append_macro_menu_items(nullptr, {{QStringLiteral("Game"), {}}});

    key_menu_c category;
    key_menu_item_i *unknown = add_key_menu_item(&category, 0x0301, QByteArray("\1"), true);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->name().isEmpty());
    EXPECT_TRUE(unknown->icon().isEmpty());
    EXPECT_EQ(unknown->data(), QByteArray("\1"));
    EXPECT_TRUE(unknown->category_mark());
    EXPECT_EQ(kernel.subscribers(MSG_LANGUAGE_CHANGED), 0) << "no text id, no translation";
}

TEST_F(default_key_menu, category_icons_are_pictures)
{
    root = build_default_key_menu();
    const QMap<key_function_id, QString> pictures = {
        {FUNC_CATEGORY_STANDARD, QStringLiteral("key-remap")},
        {FUNC_CATEGORY_MACROS, QStringLiteral("key-macro")},
        {FUNC_CATEGORY_DPI, QStringLiteral("key-remap")},
        {FUNC_CATEGORY_DRAVEL, QStringLiteral("key-dravel")},
        {FUNC_CATEGORY_PROFILE, QStringLiteral("key-profile")},
        {FUNC_CATEGORY_ILLUMINATION, QStringLiteral("key-brightness-up")},
        {FUNC_CATEGORY_SYSTEM_OS, QStringLiteral("key-os-hibernate")},
        {FUNC_CATEGORY_WINDOWS_FUNCTIONS, QStringLiteral("key-macro")},
        {FUNC_CATEGORY_BROWSER, QStringLiteral("key-macro")},
        {FUNC_CATEGORY_MULTIMEDIA, QStringLiteral("key-macro")},
        {FUNC_CATEGORY_OPEN, QStringLiteral("key-macro")},
        {FUNC_CATEGORY_OPEN_FOLDER_PRESETS, QStringLiteral("key-macro")},
        {FUNC_CATEGORY_OPEN_SOFTWARE_PRESETS, QStringLiteral("key-macro")},
        {FUNC_CATEGORY_TIMER, QStringLiteral("create-timer")},
        {FUNC_CATEGORY_QUICKDECK, QStringLiteral("key-quickdeck-manager")},
        {FUNC_CATEGORY_SURFACE_DIAL, QStringLiteral("windows-surface-dial")},
    };
    QList<key_menu_item_i *> nodes;
    collect(root, nodes);
    int categories = 0;
    for (key_menu_item_i *node : nodes) {
        if (!as_menu(node))
            continue;
        ++categories;
        EXPECT_EQ(node->icon(), key_function_icon_folder() + pictures.value(node->function_id()) + u".png")
            << node->function_id();
        EXPECT_FALSE(QImage(node->icon()).isNull()) << node->icon().toStdString();
    }
    EXPECT_EQ(categories, pictures.size());
}
