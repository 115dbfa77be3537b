// The sample module's keys page in the real kernel: the functions panel over the shared default
// tree, browsed and searched as a user does, and a function given to a key that a restart keeps.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_function_catalogue.h"
#include "macros/editor/macro_recording_fm.h"
#include "macros/page/macro_mgr_fm.h"
#include "rig/screenshots.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/macro_interfaces.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "widgets/functions_panel_walk.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr u16 mouse_type = 301;
constexpr u16 keys_bookmark = 3;

class sample_keys : public rig::simulated_devices {
protected:
    void TearDown() override
    {
        stop_kernel();
        rig::simulated_devices::TearDown();
    }

    /// Starts the suite with the mouse plugged and shows the mouse's keys page.
    void show_keys_page(bool plug = true)
    {
        // The quick guide was seen before: it would cover the pages.
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        if (plug) {
            ASSERT_TRUE(rig::simulator().plug("mouse"));
        }
        ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(mouse_type) != nullptr; }));
        kernel->show_main_window();
        form = kernel->main_form();
        ASSERT_NE(form, nullptr);
        form->resize(1280, 800);
        post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(mouse_type)));
        ASSERT_TRUE(rig::wait_until([&] {
            auto *info = form->findChild<QWidget *>(QStringLiteral("sample_module_page"));
            return info && info->isVisible();
        }));
        kernel->module_mgr()->find_module(mouse_type)->select_bookmark(keys_bookmark);
        ASSERT_TRUE(rig::wait_until([&] {
            page = form->findChild<QWidget *>(QStringLiteral("sample_keys_page"));
            return page && page->isVisible();
        }));
        // The module holds its own copy of the panel's code: the object is found by its name.
        QWidget *found = page->findChild<QWidget *>(QStringLiteral("functions_panel_c"));
        ASSERT_NE(found, nullptr);
        ASSERT_STREQ(found->metaObject()->className(), "functions_panel_c");
        panel = static_cast<functions_panel_c *>(found);
        root = query<root_key_menu_owner_i>(service<static_data_mgr_i>())->get();
        ASSERT_EQ(panel->root_menu(), root) << "the page shows the shared tree";
        ASSERT_TRUE(rig::wait_until(
            [&] { return panel->listed_rows().value(0) && panel->listed_rows()[0]->rect.width() > 300; }));
    }

    void stop_kernel()
    {
        if (kernel)
            kernel->release();
        kernel = nullptr;
        override_application_dir({});
    }

    QString function_text(int key) const
    {
        auto *button = page->findChild<QPushButton *>(QStringLiteral("key_button_%1").arg(key));
        return button ? button->findChild<QLabel *>(QStringLiteral("key_function"))->text() : QString();
    }

    /// From inside a category back to the top level.
    void click_back_to_top(menu_group_obj_c *header)
    {
        panel_walk::click_row(panel, header);
        ASSERT_TRUE(panel_walk::settle(panel, [&] { return panel->current_menu() == root && !header->expanded; }));
    }

    void screenshot(const char *name) { rig::save_screenshot(form, QString::fromLatin1(name)); }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;
    QWidget *form = nullptr;
    QWidget *page = nullptr;
    functions_panel_c *panel = nullptr;
    key_menu_i *root = nullptr;
};

/// Every enabled, searchable function of the tree, depth first.
void functions_of(key_menu_i *menu, QList<key_menu_item_i *> &out)
{
    for (int n = 0; n < menu->count(); ++n) {
        key_menu_item_i *node = menu->child_at(n);
        if (!node->is_enabled())
            continue;
        if (auto *category = query<key_menu_i>(node))
            functions_of(category, out);
        else if (node->is_searchable())
            out.append(node);
    }
}

} // namespace

TEST_F(sample_keys, the_page_browses_and_searches_the_whole_default_tree)
{
    show_keys_page();
    panel_walk::walk_whole_tree(panel);
    screenshot("sample_keys_top_level");
    // A category with its first sub-category opened in place.
    auto *open = query<key_menu_i>(root->find_child(FUNC_CATEGORY_OPEN));
    ASSERT_NE(open, nullptr);
    auto *open_row = static_cast<menu_group_obj_c *>(panel->row_of(query<key_menu_item_i>(open)));
    panel_walk::click_row(panel, open_row);
    ASSERT_TRUE(
        panel_walk::settle(panel, [&] { return open_row->expanded && panel->listed_rows().value(0) == open_row; }));
    for (menu_item_obj_c *row : panel->listed_rows().mid(1)) {
        if (!row->is_group())
            continue;
        panel_walk::click_row(panel, row);
        ASSERT_TRUE(panel_walk::settle(panel, [&] { return static_cast<menu_group_obj_c *>(row)->expanded; }));
        break;
    }
    screenshot("sample_keys_in_place");
    panel_walk::click_row(panel, open_row);
    ASSERT_TRUE(panel_walk::settle(panel, [&] { return panel->current_menu() == root && !open_row->expanded; }));
    // Each function is found by its whole name, wherever it lies.
    auto *search = panel->findChild<QLineEdit *>(QStringLiteral("edit_search"));
    ASSERT_NE(search, nullptr);
    QList<key_menu_item_i *> functions;
    functions_of(root, functions);
    ASSERT_GT(functions.size(), 100);
    for (key_menu_item_i *function : functions) {
        search->setText(function->name());
        EXPECT_TRUE(panel->listed_rows().contains(panel->row_of(function))) << qPrintable(function->name());
    }
    search->setText(QStringLiteral("volume"));
    panel_walk::check_rows(panel, "search");
    // A short result after the long lists of the walk needs no scroll bar.
    auto *scroll = panel->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    screenshot("sample_keys_search");
    search->clear();
    EXPECT_EQ(panel->current_menu(), root);
}

TEST_F(sample_keys, a_function_chosen_in_the_panel_goes_to_the_key_and_stays_after_a_restart)
{
    show_keys_page();
    EXPECT_EQ(function_text(0), QStringLiteral("CLICK")) << "the left button's own function";
    page->findChild<QPushButton *>(QStringLiteral("key_button_3"))->click();
    auto *multimedia = query<key_menu_i>(root->find_child(FUNC_CATEGORY_MULTIMEDIA));
    ASSERT_NE(multimedia, nullptr);
    auto *category = static_cast<menu_group_obj_c *>(panel->row_of(query<key_menu_item_i>(multimedia)));
    panel_walk::click_row(panel, category);
    ASSERT_TRUE(
        panel_walk::settle(panel, [&] { return panel->listed_rows().value(0) == category && category->expanded; }));
    menu_item_obj_c *chosen = panel->listed_rows().value(3);
    ASSERT_TRUE(chosen && chosen->entry && !chosen->is_group());
    key_menu_item_i *function = chosen->entry;
    panel_walk::click_row(panel, chosen);
    EXPECT_EQ(function_text(3), function->name());
    EXPECT_TRUE(function->is_selected()) << "the key's function is marked in the panel";
    EXPECT_TRUE(query<key_menu_item_i>(multimedia)->is_selected()) << "and its category";
    settings_file file(setting_dir(), QStringLiteral("SampleModule.ini"));
    EXPECT_EQ(file.value(QStringLiteral("Keys301"), QStringLiteral("Key3Function")).toUInt(), function->function_id());
    screenshot("sample_keys_page");

    // DISABLE is a function too, the one of id 0.
    page->findChild<QPushButton *>(QStringLiteral("key_button_2"))->click();
    click_back_to_top(category);
    key_menu_item_i *disable = root->find_child(0x0000);
    ASSERT_NE(disable, nullptr);
    panel_walk::click_row(panel, panel->row_of(disable));
    EXPECT_EQ(function_text(2), disable->name());
    EXPECT_TRUE(disable->is_selected());

    // Another key shows its own function; choosing a category assigns nothing.
    page->findChild<QPushButton *>(QStringLiteral("key_button_1"))->click();
    EXPECT_FALSE(function->is_selected());
    panel_walk::click_row(panel, category);
    EXPECT_EQ(function_text(1), QStringLiteral("MENU"));

    const key_function_id chosen_id = function->function_id();
    const QString chosen_name = function->name();
    stop_kernel();
    show_keys_page(false);
    EXPECT_EQ(function_text(3), chosen_name) << "kept across the restart";
    page->findChild<QPushButton *>(QStringLiteral("key_button_3"))->click();
    key_menu_item_i *marked = nullptr;
    QList<key_menu_item_i *> functions;
    functions_of(root, functions);
    for (key_menu_item_i *node : functions)
        if (node->is_selected())
            marked = node;
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->function_id(), chosen_id);
}

TEST_F(sample_keys, a_shared_tree_replaced_while_the_page_shows_it_is_let_go_of_and_the_new_one_taken)
{
    show_keys_page();
    auto *owner = query<root_key_menu_owner_i>(service<static_data_mgr_i>());
    init_key_function_catalogue();
    key_menu_i *fresh = build_default_key_menu();
    owner->replace(fresh);
    EXPECT_EQ(panel->root_menu(), nullptr) << "the panel heard the old tree go";
    EXPECT_TRUE(panel->listed_rows().isEmpty());
    module_mgr_i *modules = kernel->module_mgr();
    modules->find_module(mouse_type)->select_bookmark(1);
    ASSERT_TRUE(rig::wait_until([&] { return !page->isVisible(); }));
    modules->find_module(mouse_type)->select_bookmark(keys_bookmark);
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible() && panel->root_menu() == fresh; }));
    EXPECT_NE(query<key_menu_item_i>(fresh)->owner(), nullptr) << "the page owns the new tree's nodes";
    EXPECT_EQ(panel->listed_rows().size(), fresh->count());

    // Replaced again while shown: choosing a key takes the new tree and names its function from it.
    key_menu_i *third = build_default_key_menu();
    owner->replace(third);
    page->findChild<QPushButton *>(QStringLiteral("key_button_1"))->click();
    EXPECT_EQ(panel->root_menu(), third);
    EXPECT_EQ(function_text(1), QStringLiteral("MENU"));
    EXPECT_TRUE(third->find_child(FUNC_CATEGORY_STANDARD)->is_selected()) << "its function is marked";
}

namespace {

/// A record of that name, handed to the macro plug-in as a device module hands one over.
bool add_macro(const QString &group, const QString &name)
{
    macro_record record = macro_record::blank();
    const QByteArray utf8 = name.toUtf8();
    std::copy(utf8.begin(), utf8.end(), record.bytes.begin() + macro_record::off_name);
    const QByteArray bytes(reinterpret_cast<const char *>(record.bytes.data()), macro_record::size);
    auto *plugin = query<generic_usage_i>(service<macro_mgr_i>());
    return plugin && plugin->set(QStringLiteral("AddNewMacro"), make_payload(group, bytes));
}

key_menu_item_i *macro_node(key_menu_i *root, const QString &group, const QString &name)
{
    auto *macros = query<key_menu_i>(root->find_child(FUNC_CATEGORY_MACROS));
    for (int g = 0; macros && g < macros->count(); ++g) {
        auto *members = query<key_menu_i>(macros->child_at(g));
        if (!members || macros->child_at(g)->name() != group)
            continue;
        for (int m = 0; m < members->count(); ++m)
            if (members->child_at(m)->name() == name)
                return members->child_at(m);
    }
    return nullptr;
}

} // namespace

TEST_F(sample_keys, a_macro_given_to_a_key_is_found_again_after_a_restart_and_follows_its_renaming)
{
    show_keys_page();
    const QString group = QStringLiteral("Keys test");
    ASSERT_TRUE(add_macro(group, QStringLiteral("Burst")));
    // The page lists what the library adds while it is shown.
    key_menu_item_i *macro = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        macro = macro_node(root, group, QStringLiteral("Burst"));
        return macro && panel->row_of(macro);
    }));
    const QByteArray first_id = macro->data();

    page->findChild<QPushButton *>(QStringLiteral("key_button_4"))->click();
    auto *macros = query<key_menu_i>(root->find_child(FUNC_CATEGORY_MACROS));
    auto *macros_row = static_cast<menu_group_obj_c *>(panel->row_of(query<key_menu_item_i>(macros)));
    panel_walk::click_row(panel, macros_row);
    ASSERT_TRUE(panel_walk::settle(panel, [&] { return panel->listed_rows().value(0) == macros_row; }));
    auto *group_row = static_cast<menu_group_obj_c *>(panel->row_of(query<key_menu_item_i>(macro->parent())));
    ASSERT_NE(group_row, nullptr);
    panel_walk::click_row(panel, group_row);
    ASSERT_TRUE(panel_walk::settle(panel, [&] { return group_row->expanded; }));
    panel_walk::check_rows(panel, "macros");
    screenshot("sample_keys_macros");
    panel_walk::click_row(panel, panel->row_of(macro));
    EXPECT_EQ(function_text(4), QStringLiteral("Burst"));
    EXPECT_TRUE(macro->is_selected());

    // A new start draws new macro ids: the key finds its macro by group and name.
    stop_kernel();
    show_keys_page(false);
    macro = macro_node(root, group, QStringLiteral("Burst"));
    ASSERT_NE(macro, nullptr);
    EXPECT_NE(macro->data(), first_id) << "the macro has a new id";
    EXPECT_EQ(function_text(4), QStringLiteral("Burst"));
    page->findChild<QPushButton *>(QStringLiteral("key_button_4"))->click();
    EXPECT_TRUE(macro->is_selected());

    // The library renames the macro, then its group: the key follows both and keeps them.
    auto *device = query<macro_mgr_listener_i>(kernel->module_mgr()->find_module(mouse_type));
    ASSERT_NE(device, nullptr);
    macro->set_name(QStringLiteral("Burst fire"));
    device->on_macro_renamed(group, QStringLiteral("Burst"), QStringLiteral("Burst fire"));
    query<key_menu_item_i>(macro->parent())->set_name(QStringLiteral("Renamed"));
    device->on_group_renamed(group, QStringLiteral("Renamed"));
    EXPECT_EQ(function_text(4), QStringLiteral("Burst fire"));
    EXPECT_TRUE(macro->is_selected());
    settings_file file(setting_dir(), QStringLiteral("SampleModule.ini"));
    EXPECT_EQ(file.value(QStringLiteral("Keys301"), QStringLiteral("Key4MacroGroup")).toString(),
              QStringLiteral("Renamed"));
    EXPECT_EQ(file.value(QStringLiteral("Keys301"), QStringLiteral("Key4MacroName")).toString(),
              QStringLiteral("Burst fire"));
}

TEST_F(sample_keys, a_macro_recorded_for_a_key_goes_to_that_key)
{
    show_keys_page();
    page->findChild<QPushButton *>(QStringLiteral("key_button_2"))->click();
    page->findChild<QPushButton *>(QStringLiteral("new_macro_button"))->click();
    macro_mgr_fm_c *macro_page = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        macro_page = form->findChild<macro_mgr_fm_c *>();
        return macro_page && macro_page->isVisible() && macro_page->is_new_macro_mode() &&
               macro_page->fade_animation()->state() == QAbstractAnimation::Stopped;
    }));
    screenshot("sample_keys_new_macro");
    const QString name = macro_page->recording_form()->macro_name();
    macro_page->save_macro_record(macro_page->recording_form()->build_macro_record());
    ASSERT_TRUE(rig::wait_until([&] { return function_text(2) == name; }));
    ASSERT_TRUE(rig::wait_until([&] { return !macro_page->isVisible(); }));
}
