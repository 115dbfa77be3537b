// The device manager page and its entry: how the cards are grouped, what the group buttons do,
// the sections the settings window lists, and who outlives whom.
#include "device_host.h"
#include "rig/wait.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/device_manager/device_mgr_settings_fm.h"
#include "settings/device_manager/module_panel_fm.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr u16 mouse = 301, mouse_wired = 302, keyboard = 401, headset = 501;

class page_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.products.names = {{mouse, {QStringLiteral("ORVEX M1"), QStringLiteral("Wireless")}},
                               {mouse_wired, {QStringLiteral("ORVEX M1")}},
                               {keyboard, {QStringLiteral("ORVEX K7")}},
                               {headset, {QStringLiteral("ORVEX H3")}}};
        host.products.masters = {{mouse_wired, mouse}};
    }
    device_mgr_settings_fm_c *show_page()
    {
        entry.show_form(&container);
        container.resize(1049, 800);
        container.show();
        return entry.form();
    }
    bool visible(const char *name) const
    {
        auto *widget = container.findChild<QWidget *>(QLatin1String(name));
        return widget && widget->isVisible();
    }

    device_host host;
    test_settings_mgr manager;
    device_mgr_settings_c entry{&manager};
    QWidget container;
};

TEST_F(page_test, groups_connected_previous_suite_and_disconnected_devices)
{
    host.modules.plug(mouse);
    host.modules.plug(mouse_wired);
    host.modules.plug(keyboard).state = 8;
    host.modules.installed = {mouse_wired, keyboard, headset};
    device_mgr_settings_fm_c *page = show_page();

    // One card per family, for the type that the loaded list names first.
    EXPECT_EQ(page->connected_cards().keys(), QList<u16>{mouse});
    EXPECT_EQ(page->available_cards().keys(), QList<u16>{keyboard});
    // The wired mouse's family has its connected card, the keyboard its card of the previous suite;
    // the headset is installed, not connected.
    EXPECT_EQ(page->disconnected_cards().keys(), QList<u16>{headset});
    EXPECT_FALSE(page->disconnected_cards().value(headset)->connected());
    EXPECT_TRUE(visible("btn_migrate_all"));
    EXPECT_TRUE(visible("wg_available_devices"));
    EXPECT_TRUE(visible("lb_disconnected"));
    EXPECT_FALSE(visible("btn_update_all"));
    EXPECT_EQ(container.findChild<QWidget *>(QStringLiteral("wg_connected_content"))->height(), 210);

    EXPECT_EQ(entry.get_section_count(), 3);
    EXPECT_EQ(entry.get_section_title(1), QStringLiteral("AVAILABLE DEVICES"));
    EXPECT_EQ(entry.get_section_title(2), QStringLiteral("DISCONNECTED DEVICES"));
    EXPECT_EQ(entry.get_section_position(1),
              container.findChild<QWidget *>(QStringLiteral("wg_available_devices"))->y());
}

TEST_F(page_test, the_disconnected_group_and_its_section_show_only_with_a_card_in_it)
{
    // The installed list begins with the live modules' own types: both mice are one connected family.
    host.modules.plug(mouse);
    host.modules.installed = {mouse, mouse_wired};
    manager.shown = &entry;
    EXPECT_EQ(entry.get_section_count(), 1);
    device_mgr_settings_fm_c *page = show_page();
    EXPECT_TRUE(page->disconnected_cards().isEmpty());
    for (const char *hidden : {"wg_disconnected_device_top_space", "lb_disconnected", "wg_disconnected_content"})
        EXPECT_FALSE(visible(hidden)) << hidden;
    EXPECT_EQ(entry.get_section_count(), 1);
    EXPECT_EQ(entry.get_section_title(0), QStringLiteral("CONNECTED DEVICES"));

    // Unplugged, the mouse has its disconnected card and the settings window lists its section.
    const auto replug = [&](bool plugged) {
        if (plugged)
            host.modules.plug(mouse);
        else
            host.modules.modules.erase(mouse);
        host.modules.tell<device_connection_listener_i>([&](auto *l) {
            if (plugged)
                l->on_device_connected(mouse);
            else
                l->on_device_disconnected(mouse);
        });
    };
    replug(false);
    ASSERT_TRUE(rig::wait_until([&] { return page->disconnected_cards().keys() == QList<u16>{mouse}; }));
    EXPECT_TRUE(visible("lb_disconnected"));
    // The settings window lists the sections as it is told of them.
    EXPECT_EQ(manager.section_counts, QList<int>{2});
    EXPECT_EQ(entry.get_section_count(), 2);
    EXPECT_EQ(entry.get_section_title(1), QStringLiteral("DISCONNECTED DEVICES"));
    auto *header = container.findChild<QWidget *>(QStringLiteral("lb_disconnected"));
    ASSERT_TRUE(rig::wait_until([&] { return header->y() > 0; }));
    EXPECT_EQ(entry.get_section_position(1), header->y());

    replug(true);
    ASSERT_TRUE(rig::wait_until([&] { return page->connected_cards().keys() == QList<u16>{mouse}; }));
    EXPECT_TRUE(page->disconnected_cards().isEmpty());
    EXPECT_FALSE(visible("lb_disconnected"));
    EXPECT_EQ(manager.section_counts, (QList<int>{2, 1}));
    EXPECT_EQ(entry.get_section_count(), 1);
}

TEST_F(page_test, a_missing_module_shows_update_all_which_opens_the_general_page)
{
    host.modules.plug(mouse);
    host.modules.loaded = {keyboard, mouse};
    host.modules.missing = {keyboard};
    device_mgr_settings_fm_c *page = show_page();

    EXPECT_EQ(page->connected_cards().keys(), QList<u16>{mouse});
    EXPECT_FALSE(visible("btn_migrate_all"));
    EXPECT_FALSE(visible("lb_disconnected"));
    ASSERT_TRUE(visible("btn_update_all"));
    container.findChild<QPushButton *>(QStringLiteral("btn_update_all"))->click();
    EXPECT_EQ(host.posts(MSG_SHOW_MAIN_WINDOW), 1);

    EXPECT_EQ(entry.get_section_count(), 1);
    EXPECT_EQ(entry.get_section_title(0), QStringLiteral("CONNECTED DEVICES"));
}

TEST_F(page_test, device_events_coalesce_and_hold_still_while_a_related_module_is_busy)
{
    host.modules.plug(mouse);
    device_mgr_settings_fm_c *page = show_page();
    QPointer<module_panel_fm_c> first = page->connected_cards().value(mouse);

    host.modules.tell<device_connection_listener_i>([](auto *l) { l->on_device_disconnected(keyboard); });
    host.modules.tell<device_connection_listener_i>([](auto *l) { l->on_device_connected(keyboard); });
    EXPECT_EQ(page->refresh_timer()->interval(), 100);
    host.modules.plug(keyboard);
    ASSERT_TRUE(rig::wait_until([&] { return page->connected_cards().size() == 2; }));
    EXPECT_TRUE(rig::wait_until([&] { return first.isNull(); }));

    host.products.related = {{headset, {headset, keyboard}}};
    host.modules.modules[keyboard]->state = 6;
    host.modules.tell<device_connection_listener_i>([](auto *l) { l->on_device_disconnected(headset); });
    EXPECT_FALSE(page->refresh_timer()->isActive());

    host.modules.tell<module_mgr_listener_i>([](auto *l) { l->on_module_unloaded(keyboard); });
    EXPECT_TRUE(page->refresh_timer()->isActive());
}

TEST_F(page_test, message_52_rebuilds_the_shown_page_and_refreshes_the_sections)
{
    host.post(MSG_MIGRATION_DONE, {});
    ASSERT_TRUE(rig::wait_until([&] { return manager.refreshes == 1; }));
    EXPECT_EQ(entry.form(), nullptr);

    device_mgr_settings_fm_c *page = show_page();
    EXPECT_TRUE(page->connected_cards().isEmpty());
    host.modules.plug(mouse);
    host.post(MSG_MIGRATION_DONE, {});
    ASSERT_TRUE(rig::wait_until([&] { return manager.refreshes == 2; }));
    EXPECT_EQ(page->connected_cards().keys(), QList<u16>{mouse});
}

TEST_F(page_test, the_previous_suites_monitor_coming_or_going_rebuilds_the_page)
{
    device_mgr_settings_fm_c *page = show_page();
    EXPECT_TRUE(page->available_cards().isEmpty());
    // The keyboard is the previous suite's once its monitor is there.
    host.modules.plug(keyboard).state = 8;
    host.post(MSG_LEGACY_MONITOR_CONNECTION, make_payload(qint8(1)));
    ASSERT_TRUE(rig::wait_until([&] { return page->available_cards().keys() == QList<u16>{keyboard}; }));
    EXPECT_TRUE(visible("btn_migrate_all"));

    host.modules.plug(keyboard).state = 0;
    host.post(MSG_LEGACY_MONITOR_CONNECTION, make_payload(qint8(0)));
    ASSERT_TRUE(rig::wait_until([&] { return page->available_cards().isEmpty(); }));
    EXPECT_EQ(page->connected_cards().keys(), QList<u16>{keyboard});
}

TEST_F(page_test, page_and_entry_may_go_in_either_order)
{
    host.modules.plug(mouse);
    QPointer<device_mgr_settings_fm_c> page = show_page();
    delete page.data();
    EXPECT_EQ(entry.form(), nullptr);
    EXPECT_EQ(entry.get_section_position(1), 0);
    EXPECT_TRUE(host.modules.listeners.empty());

    show_page();
    auto *second = new device_mgr_settings_c(&manager);
    second->show_form(&container);
    QPointer<device_mgr_settings_fm_c> orphan = second->form();
    second->release();
    EXPECT_TRUE(orphan.isNull());
    EXPECT_NE(entry.form(), nullptr);
}

TEST_F(page_test, uninstalling_a_disconnected_device_rebuilds_the_page_without_it)
{
    host.modules.installed = {headset};
    device_mgr_settings_fm_c *page = show_page();
    QPointer<module_panel_fm_c> card = page->disconnected_cards().value(headset);
    ASSERT_TRUE(card);
    ASSERT_EQ(card->menu()->actions().size(), 1);

    host.modules.installed.clear();
    card->menu()->actions().first()->trigger();
    // The card is deleted only once its slot is over, by the page's rebuild.
    ASSERT_TRUE(rig::wait_until([&] { return card.isNull(); }));
    EXPECT_TRUE(page->disconnected_cards().isEmpty());
    EXPECT_FALSE(visible("lb_disconnected"));
}

TEST_F(page_test, a_card_whose_menu_is_open_goes_only_once_control_is_back_in_the_event_loop)
{
    host.modules.plug(mouse).entries = {{QStringLiteral("Entry"), {}, 5}};
    device_mgr_settings_fm_c *page = show_page();
    QPointer<module_panel_fm_c> card = page->connected_cards().value(mouse);
    QPointer<QAction> action = card->menu()->actions().first();
    QObject::connect(action, &QAction::triggered, page, [&] {
        // A module loading while the card's own slot runs rebuilds the page at once.
        host.modules.tell<module_mgr_listener_i>([](auto *l) { l->on_module_loaded(keyboard); });
        EXPECT_TRUE(card);
        EXPECT_FALSE(page->connected_cards().values().contains(card.data()));
    });
    action->trigger();
    EXPECT_EQ(host.posts(5), 1);
    ASSERT_TRUE(rig::wait_until([&] { return card.isNull() && action.isNull(); }));
    EXPECT_EQ(page->connected_cards().size(), 1);
}

} // namespace
