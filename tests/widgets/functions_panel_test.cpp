// The functions panel over the default tree and over small trees of its own: navigation, search,
// the owner's notifications, and a tree that changes or goes while the panel still works on it.
#include "functions_panel_walk.h"
#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_function_catalogue.h"
#include "keyfunctions/key_menu.h"
#include "rig/files.h"
#include "widget_test_kit.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <memory>

using kit_test::stage;
using panel_walk::click_row;
using panel_walk::settle;

namespace {

struct released {
    void operator()(key_menu_i *menu) const
    {
        if (menu)
            menu->release();
    }
};
using tree_ptr = std::unique_ptr<key_menu_i, released>;

struct recording_owner : key_menu_item_client_i {
    void *query_interface(const iid &asked) override { return answer_query<key_menu_item_client_i>(this, asked); }
    void release() override {}
    void on_item_clicked(key_menu_item_i *item) override { clicked.append(item); }
    void on_item_context_menu(key_menu_item_i *item, QPoint) override { context.append(item); }
    QList<key_menu_item_i *> clicked;
    QList<key_menu_item_i *> context;
};

/// A small tree: two categories, the first with a sub-category of two functions.
struct small_tree {
    tree_ptr root{new key_menu_c};
    key_menu_i *first = nullptr;
    key_menu_i *nested = nullptr;
    key_menu_i *second = nullptr;

    small_tree()
    {
        first = create_key_menu_category(root.get(), QStringLiteral("FIRST"), {}, true, 0xFF20);
        create_key_menu_item(first, QStringLiteral("ALPHA"), 0x0401, {}, {}, true);
        nested = create_key_menu_category(first, QStringLiteral("NESTED"), {}, true, 0xFF21);
        create_key_menu_item(nested, QStringLiteral("BETA"), 0x0402, {}, {}, true);
        create_key_menu_item(nested, QStringLiteral("GAMMA"), 0x0403, {}, {}, true);
        create_key_menu_item(first, QStringLiteral("DELTA"), 0x0404, {}, {}, true);
        second = create_key_menu_category(root.get(), QStringLiteral("SECOND"), {}, true, 0xFF22);
        create_key_menu_item(second, QStringLiteral("EPSILON"), 0x0405, {}, {}, true);
        create_key_menu_item(root.get(), QStringLiteral("LOOSE"), 0x0406, {}, {}, true);
    }
};

/// Without a translator the default tree's translated names are empty: the suite's English texts
/// stand in.
void name_in_english(key_menu_i *menu, const QJsonObject &english)
{
    for (int n = 0; n < menu->count(); ++n) {
        key_menu_item_i *node = menu->child_at(n);
        if (auto *item = dynamic_cast<key_menu_item_c *>(node); item && item->is_translated())
            node->set_name(english.value(QString::number(item->text_id())).toString());
        if (auto *category = query<key_menu_i>(node))
            name_in_english(category, english);
    }
}

tree_ptr default_tree()
{
    init_key_function_catalogue();
    tree_ptr tree(build_default_key_menu());
    const QJsonObject english = rig::english_texts();
    EXPECT_FALSE(english.isEmpty());
    name_in_english(tree.get(), english);
    return tree;
}

QStringList listed_names(functions_panel_c *panel)
{
    QStringList names;
    for (menu_item_obj_c *row : panel->listed_rows())
        names.append(row->entry ? row->entry->name() : QStringLiteral("-"));
    return names;
}

menu_group_obj_c *group_row(functions_panel_c *panel, key_menu_i *menu)
{
    return static_cast<menu_group_obj_c *>(panel->row_of(query<key_menu_item_i>(menu)));
}

struct panel_stage {
    stage s{{420, 560}};
    functions_panel_c *panel = s.add<functions_panel_c>({0, 0, 400, 535});

    void drill_into(key_menu_i *menu)
    {
        menu_group_obj_c *row = group_row(panel, menu);
        ASSERT_NE(row, nullptr);
        click_row(panel, row);
        ASSERT_TRUE(settle(panel, [&] { return panel->listed_rows().value(0) == row && row->expanded; }));
    }
};

} // namespace

TEST(functions_panel, lists_the_root_opens_a_category_under_its_header_and_goes_back)
{
    tree_ptr tree = default_tree();
    panel_stage p;
    p.panel->set_root_menu(tree.get());
    QList<key_menu_item_i *> enabled;
    for (int n = 0; n < tree->count(); ++n)
        if (tree->child_at(n)->is_enabled())
            enabled.append(tree->child_at(n));
    ASSERT_EQ(p.panel->listed_rows().size(), enabled.size());
    for (qsizetype k = 0; k < enabled.size(); ++k) {
        menu_item_obj_c *row = p.panel->listed_rows()[k];
        EXPECT_EQ(row->entry, enabled[k]);
        EXPECT_EQ(row->text_x, row->is_group() ? 24 : 20);
        EXPECT_EQ(row->rect.top(), k * functions_panel_c::row_height);
    }
    EXPECT_EQ(p.panel->menus_widget()->height(), enabled.size() * functions_panel_c::row_height);
    panel_walk::check_rows(p.panel, "top level");

    auto *multimedia = query<key_menu_i>(tree->find_child(FUNC_CATEGORY_MULTIMEDIA));
    ASSERT_NE(multimedia, nullptr);
    p.drill_into(multimedia);
    menu_group_obj_c *header = group_row(p.panel, multimedia);
    EXPECT_EQ(p.panel->current_menu(), multimedia);
    EXPECT_EQ(header->text_x, 16);
    EXPECT_EQ(header->chevron_alpha, 0.0) << "the right chevron faded out";
    ASSERT_EQ(p.panel->listed_rows().size(), multimedia->count() + 1);
    for (qsizetype k = 1; k < p.panel->listed_rows().size(); ++k)
        EXPECT_EQ(p.panel->listed_rows()[k]->text_x, 36);
    panel_walk::check_rows(p.panel, "multimedia");

    click_row(p.panel, header);
    ASSERT_TRUE(settle(p.panel, [&] { return p.panel->current_menu() == tree.get() && !header->expanded; }));
    EXPECT_EQ(p.panel->listed_rows().size(), enabled.size());
    EXPECT_EQ(header->chevron_alpha, 1.0);
    EXPECT_EQ(header->text_shift, 0.0);
}

TEST(functions_panel, opens_and_closes_sub_categories_in_place_and_tells_the_owner_of_every_click)
{
    small_tree t;
    recording_owner owner;
    query<key_menu_item_i>(t.root.get())->set_owner(&owner);
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST", "SECOND", "LOOSE"}));

    click_row(p.panel, p.panel->listed_rows()[2]);
    EXPECT_EQ(owner.clicked, QList<key_menu_item_i *>{t.root->child_at(2)}) << "a function only tells the owner";
    p.drill_into(t.first);
    EXPECT_EQ(owner.clicked.last(), query<key_menu_item_i>(t.first)) << "a category tells the owner too";
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST", "ALPHA", "NESTED", "DELTA"}));

    // GAMMA is disabled: only the enabled entries open, and closing takes exactly those away.
    t.nested->child_at(1)->set_enabled(false);
    menu_group_obj_c *nested = group_row(p.panel, t.nested);
    click_row(p.panel, nested);
    ASSERT_TRUE(settle(p.panel, [&] { return nested->expanded; }));
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST", "ALPHA", "NESTED", "BETA", "DELTA"}));
    EXPECT_EQ(p.panel->listed_rows()[3]->text_x, 68);
    EXPECT_EQ(p.panel->listed_rows()[4]->rect.top(), 4 * functions_panel_c::row_height);
    click_row(p.panel, nested);
    ASSERT_TRUE(settle(p.panel, [&] { return !nested->expanded && p.panel->listed_rows().size() == 4; }));
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST", "ALPHA", "NESTED", "DELTA"}));
    EXPECT_EQ(p.panel->listed_rows()[3]->rect.top(), 3 * functions_panel_c::row_height);
    query<key_menu_item_i>(t.root.get())->set_owner(nullptr);
}

TEST(functions_panel, a_click_while_a_header_slides_in_is_ignored)
{
    small_tree t;
    recording_owner owner;
    query<key_menu_item_i>(t.root.get())->set_owner(&owner);
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    menu_group_obj_c *first = group_row(p.panel, t.first);
    click_row(p.panel, first);
    ASSERT_TRUE(rig::wait_until([&] { return first->entering; }));
    click_row(p.panel, first);
    query<key_menu_item_i>(t.root.get())->set_owner(nullptr);
    // The press ran during the transition only when it is still running now: it can't restart.
    if (!first->entering)
        return;
    EXPECT_EQ(owner.clicked.size(), 1);
    ASSERT_TRUE(settle(p.panel, [&] { return first->expanded; }));
    EXPECT_EQ(p.panel->current_menu(), t.first) << "the header did not go back";
}

TEST(functions_panel, closing_a_category_in_place_takes_away_exactly_its_own_entries)
{
    small_tree t;
    auto *deeper = create_key_menu_category(t.nested, QStringLiteral("DEEPER"), {}, true, 0xFF23);
    create_key_menu_item(deeper, QStringLiteral("ZETA"), 0x0407, {}, {}, true);
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    p.drill_into(t.first);
    for (key_menu_i *menu : {t.nested, deeper}) {
        menu_group_obj_c *row = group_row(p.panel, menu);
        click_row(p.panel, row);
        ASSERT_TRUE(settle(p.panel, [&] { return row->expanded; }));
    }
    EXPECT_EQ(listed_names(p.panel),
              QStringList({"FIRST", "ALPHA", "NESTED", "BETA", "GAMMA", "DEEPER", "ZETA", "DELTA"}));
    // NESTED's three entries go, DEEPER closed with them; the rows below move up by three.
    menu_group_obj_c *nested = group_row(p.panel, t.nested);
    click_row(p.panel, nested);
    ASSERT_TRUE(settle(p.panel, [&] { return !nested->expanded && p.panel->listed_rows().size() == 5; }));
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST", "ALPHA", "NESTED", "ZETA", "DELTA"}));
    EXPECT_FALSE(group_row(p.panel, deeper)->expanded);
    EXPECT_EQ(p.panel->listed_rows()[4]->rect.top(), 4 * functions_panel_c::row_height);
}

TEST(functions_panel, searches_functions_or_categories_below_the_current_menu)
{
    tree_ptr tree = default_tree();
    panel_stage p;
    p.panel->set_root_menu(tree.get());
    auto *search = p.panel->findChild<QLineEdit *>(QStringLiteral("edit_search"));
    ASSERT_NE(search, nullptr);
    search->setText(QStringLiteral("volume"));
    ASSERT_FALSE(p.panel->listed_rows().isEmpty());
    for (menu_item_obj_c *row : p.panel->listed_rows()) {
        EXPECT_FALSE(row->is_group());
        EXPECT_TRUE(row->entry->name().contains(QStringLiteral("VOLUME"), Qt::CaseInsensitive));
        EXPECT_EQ(row->text_x, QFile::exists(row->entry->icon()) ? 24 : 48);
    }
    panel_walk::check_rows(p.panel, "search");
    search->clear();
    EXPECT_EQ(p.panel->listed_rows().size(), tree->count());

    small_tree t;
    t.nested->child_at(0)->set_searchable(false);
    p.panel->set_root_menu(t.root.get());
    search->setText(QStringLiteral("a"));
    EXPECT_EQ(listed_names(p.panel), QStringList({"ALPHA", "GAMMA", "DELTA"})) << "BETA is not searchable";
    // Group search: a category that doesn't match hides its matching categories.
    p.panel->set_group_search_mode(true);
    search->setText(QStringLiteral("ST"));
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST", "NESTED"}));
    search->setText(QStringLiteral("nest"));
    EXPECT_EQ(listed_names(p.panel), QStringList());
}

TEST(functions_panel, shows_only_the_given_ids_and_a_repeated_list_changes_nothing)
{
    small_tree t;
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    p.drill_into(t.first);
    p.panel->show_function_ids({0x0402, 0x1234});
    EXPECT_EQ(p.panel->current_menu(), t.root.get());
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST"}));
    t.root->set_enabled_all(true);
    p.panel->show_function_ids({0x0402, 0x1234});
    EXPECT_TRUE(t.root->child_at(2)->is_enabled()) << "the same list again does nothing";
    p.panel->show_function_ids({0x0406});
    EXPECT_EQ(listed_names(p.panel), QStringList({"LOOSE"}));
}

TEST(functions_panel, a_right_click_goes_to_the_owner_of_a_row_that_offers_a_context_menu)
{
    small_tree t;
    recording_owner owner;
    query<key_menu_item_i>(t.root.get())->set_owner(&owner);
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    QWidget *menus = p.panel->menus_widget();
    const auto right_click = [&](int row) {
        const QPoint at(50, row * functions_panel_c::row_height + 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, menus->mapToGlobal(at));
        QApplication::sendEvent(menus, &event);
    };
    right_click(1);
    EXPECT_TRUE(owner.context.isEmpty()) << "no context-menu flag";
    query<key_menu_item_i>(t.second)->set_context_menu(true);
    right_click(1);
    EXPECT_EQ(owner.context, QList<key_menu_item_i *>{query<key_menu_item_i>(t.second)});
    query<key_menu_item_i>(t.root.get())->set_owner(nullptr);
}

namespace {

/// Waits until the panel is in the wait after going back: the header's departure is over, the
/// rows of the category still listed.
bool in_back_wait(functions_panel_c *panel, menu_group_obj_c *header)
{
    return rig::wait_until([&] {
        return panel->is_animating() && !header->leaving && !header->expanded &&
               panel->listed_rows().value(0) == header;
    });
}

bool sliding(functions_panel_c *panel)
{
    return rig::wait_until([&] { return panel->is_animating(); });
}

} // namespace

TEST(functions_panel, clicks_in_the_wait_after_going_back_are_handled_on_the_rows_that_can_be_seen)
{
    struct owned_tree : small_tree {
        recording_owner owner;
        owned_tree() { query<key_menu_item_i>(root.get())->set_owner(&owner); }
        ~owned_tree() { query<key_menu_item_i>(root.get())->set_owner(nullptr); }
    } t;
    recording_owner &owner = t.owner;
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    p.drill_into(t.first);
    menu_group_obj_c *header = group_row(p.panel, t.first);
    menu_item_obj_c *alpha = p.panel->listed_rows().value(1);
    ASSERT_NE(alpha, nullptr);
    click_row(p.panel, header);
    ASSERT_TRUE(in_back_wait(p.panel, header));
    // Each click is sent at once: both land inside the wait. ALPHA is faded out.
    owner.clicked.clear();
    click_row(p.panel, alpha);
    click_row(p.panel, header);
    EXPECT_EQ(owner.clicked, QList<key_menu_item_i *>{query<key_menu_item_i>(t.first)});
    // The header, clicked again, opens its category again; the end of the wait leaves it there.
    ASSERT_TRUE(settle(p.panel, [&] { return header->expanded; }));
    EXPECT_EQ(p.panel->current_menu(), t.first);
    EXPECT_EQ(listed_names(p.panel), QStringList({"FIRST", "ALPHA", "NESTED", "DELTA"}));
}

TEST(functions_panel, a_tree_that_changes_or_goes_while_the_panel_works_on_it_leaves_nothing_behind)
{
    struct change {
        const char *name;
        /// Changes the tree at some point of a navigation; false when the tree is gone.
        std::function<bool(panel_stage &, small_tree &)> act;
        QStringList listed_after;
    };
    const QList<change> changes = {
        {"replaced while a category slides up",
         [](panel_stage &p, small_tree &t) {
             click_row(p.panel, group_row(p.panel, t.first));
             EXPECT_TRUE(sliding(p.panel));
             t.root.reset();
             return false;
         },
         {}},
        {"released in the wait after going back",
         [](panel_stage &p, small_tree &t) {
             p.drill_into(t.first);
             menu_group_obj_c *header = group_row(p.panel, t.first);
             click_row(p.panel, header);
             EXPECT_TRUE(in_back_wait(p.panel, header));
             t.root.reset();
             return false;
         },
         {}},
        {"its current category removed",
         [](panel_stage &p, small_tree &t) {
             p.drill_into(t.first);
             t.root->remove(query<key_menu_item_i>(t.first));
             return true;
         },
         {"SECOND", "LOOSE"}},
        {"the category removed while it slides up",
         [](panel_stage &p, small_tree &t) {
             click_row(p.panel, group_row(p.panel, t.first));
             EXPECT_TRUE(sliding(p.panel));
             t.root->remove(query<key_menu_item_i>(t.first));
             return true;
         },
         {"SECOND", "LOOSE"}},
        {"an opened sub-category removed while it closes",
         [](panel_stage &p, small_tree &t) {
             p.drill_into(t.first);
             menu_group_obj_c *nested = group_row(p.panel, t.nested);
             click_row(p.panel, nested);
             EXPECT_TRUE(settle(p.panel, [&] { return nested->expanded; }));
             click_row(p.panel, nested);
             EXPECT_TRUE(sliding(p.panel));
             t.first->remove(query<key_menu_item_i>(t.nested));
             return true;
         },
         // A row whose entry went keeps its place, empty, until the tree's page reloads the panel.
         {"FIRST", "ALPHA", "-", "DELTA"}},
        {"rebuilt with a click's opening still posted",
         [](panel_stage &p, small_tree &t) {
             click_row(p.panel, group_row(p.panel, t.first));
             p.panel->reload_menu();
             return true;
         },
         {"FIRST", "SECOND", "LOOSE"}},
        {"rebuilt inside a category after an entry was added to it",
         [](panel_stage &p, small_tree &t) {
             p.drill_into(t.first);
             create_key_menu_item(t.first, QStringLiteral("OMEGA"), 0x0407, {}, {}, true);
             p.panel->reload_menu();
             return true;
         },
         {"FIRST", "ALPHA", "NESTED", "DELTA", "OMEGA"}},
        {"rebuilt in the wait after going back",
         [](panel_stage &p, small_tree &t) {
             p.drill_into(t.first);
             menu_group_obj_c *header = group_row(p.panel, t.first);
             click_row(p.panel, header);
             EXPECT_TRUE(in_back_wait(p.panel, header));
             p.panel->reload_menu();
             return true;
         },
         {"FIRST", "SECOND", "LOOSE"}},
    };
    for (const change &c : changes) {
        SCOPED_TRACE(c.name);
        small_tree t;
        panel_stage p;
        p.panel->set_root_menu(t.root.get());
        const bool kept = c.act(p, t);
        if (!kept) {
            EXPECT_EQ(p.panel->root_menu(), nullptr);
            EXPECT_TRUE(p.panel->listed_rows().isEmpty());
            EXPECT_FALSE(p.panel->is_animating());
            // A new tree works, and whatever was left of the old one would have run meanwhile.
            small_tree next;
            p.panel->set_root_menu(next.root.get());
            p.drill_into(next.second);
            EXPECT_EQ(listed_names(p.panel), QStringList({"SECOND", "EPSILON"}));
            p.panel->set_root_menu(nullptr);
            continue;
        }
        ASSERT_TRUE(settle(p.panel, [&] { return listed_names(p.panel) == c.listed_after; }))
            << qPrintable(listed_names(p.panel).join(u' '));
        // The panel still navigates: back to the top, and the second category opens and closes.
        if (p.panel->current_menu() != t.root.get()) {
            click_row(p.panel, p.panel->listed_rows()[0]);
            ASSERT_TRUE(settle(p.panel, [&] { return p.panel->listed_rows().size() == 3; }));
        }
        p.drill_into(t.second);
        menu_group_obj_c *header = group_row(p.panel, t.second);
        click_row(p.panel, header);
        EXPECT_TRUE(settle(p.panel, [&] { return p.panel->current_menu() == t.root.get() && !header->expanded; }));
    }
}

TEST(functions_panel, goes_away_in_the_middle_of_a_navigation_while_its_tree_stays)
{
    small_tree t;
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    click_row(p.panel, group_row(p.panel, t.first));
    ASSERT_TRUE(sliding(p.panel));
    delete p.panel;
    // The tree's nodes no longer know the panel: renaming and selecting tell nobody.
    query<key_menu_item_i>(t.first)->set_name(QStringLiteral("RENAMED"));
    t.root->select_id(0x0401);
    EXPECT_TRUE(query<key_menu_item_i>(t.first)->is_selected());
}

TEST(functions_panel, a_row_under_the_pointer_brightens_and_its_chevron_moves_and_both_return_when_it_leaves)
{
    small_tree t;
    panel_stage p;
    p.panel->set_root_menu(t.root.get());
    menu_group_obj_c *first = group_row(p.panel, t.first);
    menu_item_obj_c *loose = p.panel->row_of(t.root->child_at(2));
    QWidget *menus = p.panel->menus_widget();
    kit_test::hover(menus, first->rect.center().toPoint());
    ASSERT_TRUE(rig::wait_until([&] { return first->color == QColor(255, 255, 255, 255); }));
    EXPECT_EQ(first->chevron_offset, 5.0);
    kit_test::move_pointer(menus, loose->rect.center().toPoint());
    ASSERT_TRUE(rig::wait_until([&] { return loose->hovered && loose->color == QColor(255, 255, 255, 255); }));
    EXPECT_FALSE(first->hovered);
    EXPECT_TRUE(
        rig::wait_until([&] { return first->color == QColor(255, 255, 255, 153) && first->chevron_offset == 0; }));
    kit_test::unhover(menus);
    EXPECT_TRUE(rig::wait_until([&] { return !loose->hovered && loose->color == QColor(255, 255, 255, 153); }));
}
