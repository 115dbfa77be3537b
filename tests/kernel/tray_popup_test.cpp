// The tray pop-up on the real kernel, with devices of the simulator: its entries follow the
// device families, a badge switches the profile, and an entry opens its device's page.
#include "kernel/tray/battery_tray_icon.h"
#include "kernel/tray/system_tray_device_fm.h"
#include "kernel/tray/system_tray_fm.h"
#include "kernel_fixture.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/plugged_devices.h"
#include "rig/wait.h"
#include "server/eula/eula_text.h"
#include "shared/header_constants.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"

#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <span>

namespace {

constexpr u16 mouse_type = 301;
constexpr u16 keyboard_type = 302;

class tray_popup : public kernel_fixture {
protected:
    tray_popup() : kernel_fixture(true) {}

    void SetUp() override
    {
        simulator = rig::plug_simulated_devices("tray.sock", {"mouse", "keyboard"});
        ASSERT_NE(simulator, nullptr);
        kernel_fixture::SetUp();
        ASSERT_TRUE(rig::wait_until([&] {
            return kernel->module_mgr()->find_module(mouse_type) && kernel->module_mgr()->find_module(keyboard_type);
        }));
    }
    void TearDown() override
    {
        kernel_fixture::TearDown();
        qunsetenv("ORVEX_SIMULATED_DEVICES");
        simulator.reset();
    }

    static QList<u16> entry_types(const system_tray_fm_c &popup)
    {
        QList<u16> types;
        for (const auto *entry : popup.entries())
            types.append(entry->type());
        std::sort(types.begin(), types.end());
        return types;
    }
    static system_tray_device_fm_c *entry_of(const system_tray_fm_c &popup, u16 type)
    {
        for (auto *entry : popup.entries())
            if (entry->type() == type)
                return entry;
        return nullptr;
    }

    std::unique_ptr<rig::device_simulator> simulator;
};

TEST_F(tray_popup, lists_one_entry_for_each_family_and_drops_the_unplugged_one)
{
    system_tray_fm_c popup(nullptr, kernel);
    EXPECT_EQ(entry_types(popup), QList<u16>({mouse_type, keyboard_type}));
    popup.refresh_devices();
    popup.refresh_devices();
    EXPECT_EQ(popup.entries().size(), 2) << "a refresh reuses the entries";
    EXPECT_EQ(popup.height(), 2 * system_tray_fm_c::entry_pitch - 12 + 145);
    EXPECT_EQ(popup.entries()[1]->geometry().top(), system_tray_fm_c::entry_pitch);

    // Unplugging leaves the module loaded; the next refresh drops the family's entry.
    QPointer<system_tray_device_fm_c> keyboard = entry_of(popup, keyboard_type);
    ASSERT_TRUE(simulator->unplug("keyboard"));
    ASSERT_TRUE(rig::wait_until([&] { return !kernel->module_mgr()->loaded_types().contains(keyboard_type); }));
    popup.refresh_devices();
    EXPECT_TRUE(keyboard.isNull()) << "the dropped entry is deleted, not left behind";
    EXPECT_EQ(entry_types(popup), QList<u16>({mouse_type}));
    EXPECT_EQ(popup.height(), system_tray_fm_c::entry_pitch - 12 + 145);

    ASSERT_TRUE(simulator->plug("keyboard"));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->loaded_types().contains(keyboard_type); }));
    popup.refresh_devices();
    EXPECT_EQ(entry_types(popup), QList<u16>({mouse_type, keyboard_type}));
}

TEST_F(tray_popup, entries_of_a_long_list_end_in_view_beside_its_scroll_bar)
{
    for (const char *device : {"headset", "gamepad"})
        ASSERT_TRUE(simulator->plug(device)) << device;
    system_tray_fm_c popup(nullptr, kernel);
    ASSERT_TRUE(rig::wait_until([&] {
        popup.refresh_devices();
        return popup.entries().size() == 4;
    }));
    popup.show();
    auto *scroll = popup.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    // Each entry ends at the bar, its switch button 10 pixels inside, as on a list that doesn't scroll.
    auto fits = [&](const system_tray_device_fm_c *entry) {
        const auto *expand = entry->findChild<QWidget *>(QStringLiteral("btn_expand"));
        return entry->width() == scroll->viewport()->width() && expand->geometry().right() + 1 + 10 == entry->width();
    };
    EXPECT_TRUE(rig::wait_until([&] {
        return scroll->verticalScrollBar()->isVisible() &&
               std::all_of(popup.entries().begin(), popup.entries().end(), fits);
    })) << "entry "
        << popup.entries()[0]->width() << " wide, the list's view " << scroll->viewport()->width();
    popup.close();
}

/// A content server is configured but can't be reached; the licence agreement is confirmed from
/// an earlier run, or not.
class tray_popup_offline : public tray_popup {
protected:
    explicit tray_popup_offline(bool agreed = false) : m_agreed(agreed) {}

    void SetUp() override
    {
        const QString deployment = folder.filePath(QStringLiteral("offline.ini"));
        rig::write_file(deployment, "[Production]\nhost=agreement.invalid\napi_key=k\naes_key=\nca_file=\n");
        qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(deployment));
        const QString agreement = eula_dir() + QStringLiteral("eula.json");
        const QString confirmation = eula_dir() + QStringLiteral("confirmation.ini");
        QFile::remove(agreement);
        QFile::remove(confirmation);
        if (m_agreed) {
            rig::write_file(agreement, R"({"Release": "2025-01-05", "Content": "<p>Terms</p>"})");
            rig::write_file(confirmation, "[General]\nRelease=2025-01-05\nAgree=1\n");
        }
        tray_popup::SetUp();
    }
    void TearDown() override
    {
        tray_popup::TearDown();
        qunsetenv("ORVEX_DEPLOYMENT");
        QFile::remove(eula_dir() + QStringLiteral("eula.json"));
        QFile::remove(eula_dir() + QStringLiteral("confirmation.ini"));
    }

    QTemporaryDir folder;

private:
    bool m_agreed;
};

class tray_popup_offline_agreed : public tray_popup_offline {
protected:
    tray_popup_offline_agreed() : tray_popup_offline(true) {}
};

TEST_F(tray_popup_offline, lists_no_device_before_the_agreement)
{
    ASSERT_FALSE(kernel->is_eula_agreed());
    system_tray_fm_c popup(nullptr, kernel);
    popup.refresh_devices();
    EXPECT_TRUE(popup.entries().isEmpty()) << "two modules are loaded, but nothing is listed";
    EXPECT_EQ(popup.height(), 10 + 145) << "an empty device area";
    EXPECT_TRUE(popup.findChildren<system_tray_device_fm_c *>().isEmpty());
}

TEST_F(tray_popup_offline_agreed, lists_the_devices_once_the_agreement_is_confirmed)
{
    ASSERT_TRUE(kernel->is_eula_agreed());
    system_tray_fm_c popup(nullptr, kernel);
    EXPECT_EQ(entry_types(popup), QList<u16>({mouse_type, keyboard_type}));
}

TEST_F(tray_popup, a_badge_of_the_expanded_bar_switches_the_profile)
{
    system_tray_fm_c popup(nullptr, kernel);
    system_tray_device_fm_c *mouse = entry_of(popup, mouse_type);
    ASSERT_TRUE(mouse);
    profile_mgr_i *profiles = mouse->profile_mgr();
    ASSERT_TRUE(profiles);
    ASSERT_EQ(mouse->profile_items().size(), profiles->profile_count());
    const int start = profiles->current_profile();
    const int target = (start + 2) % profiles->profile_count();
    EXPECT_TRUE(mouse->profile_items()[start]->name.startsWith(QStringLiteral("0%1 - ").arg(start + 1)));

    auto *bar = mouse->findChild<QWidget *>(QStringLiteral("wg_profiles"));
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // A press on a hidden badge under the current one does nothing; the current one expands.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30, 26));
    EXPECT_TRUE(mouse->expanded());
    ASSERT_TRUE(rig::wait_until([&] { return !mouse->profile_animation_running(); }));
    EXPECT_EQ(mouse->profile_items()[target]->rect, QRectF(16 + 40 * target, 12, 28, 28));

    rig::message_recorder messages({MSG_DEVICE_PROFILE_CHANGED});
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30 + 40 * target, 26));
    EXPECT_FALSE(mouse->expanded());
    EXPECT_TRUE(mouse->profile_animation_running());
    // A click while the badges move is ignored.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(30, 26));
    EXPECT_FALSE(mouse->expanded());
    EXPECT_TRUE(rig::wait_until([&] { return mouse->current_profile() == target; }));
    EXPECT_EQ(profiles->current_profile(), target);
    EXPECT_EQ(messages.count(MSG_DEVICE_PROFILE_CHANGED), 1);
    ASSERT_TRUE(rig::wait_until([&] { return !mouse->profile_animation_running(); }));
    for (const profile_c *item : mouse->profile_items())
        EXPECT_EQ(item->rect, QRectF(16, 12, 28, 28));
    popup.close();
}

TEST_F(tray_popup, an_entry_opens_its_device_page_once_the_main_window_is_ready)
{
    ASSERT_FALSE(kernel->has_main_window());
    system_tray_fm_c popup(nullptr, kernel);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    system_tray_device_fm_c *keyboard = entry_of(popup, keyboard_type);
    ASSERT_TRUE(keyboard);
    ASSERT_EQ(keyboard->state(), 0);
    rig::message_recorder messages({MSG_SHOW_DEVICE_PAGE, MSG_AFTER_OPEN_MODULE_PAGE});
    QTest::mouseClick(keyboard->findChild<QWidget *>(QStringLiteral("wg_top")), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_TRUE(kernel->has_main_window());
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_AFTER_OPEN_MODULE_PAGE) == 1; }));
    ASSERT_EQ(messages.ids(), QList<u32>({MSG_SHOW_DEVICE_PAGE, MSG_AFTER_OPEN_MODULE_PAGE}));
    for (const auto &message : messages.received)
        EXPECT_EQ(message.second, make_payload(qint16(keyboard_type)));
    EXPECT_FALSE(popup.isVisible()) << "the pop-up closes";
}

} // namespace

namespace {

TEST(battery_tray_key, follows_the_level_and_the_charging_state_among_the_pictures)
{
    const auto table = [](std::initializer_list<qint16> keys) {
        battery_tray_icon_c::picture_table pictures;
        for (qint16 key : keys)
            pictures.insert(key, QStringLiteral("p%1").arg(key));
        return pictures;
    };
    const auto plain = table({0, 1, 2, 3});
    const auto one_charging = table({0, 1, 2, 3, 4});
    const auto four_charging = table({0, 1, 2, 3, 5, 6, 7, 8});
    const auto without_seven = table({0, 1, 2, 3, 5, 6, 8});
    struct row {
        u16 level;
        bool charging;
        const battery_tray_icon_c::picture_table &pictures;
        qint16 key;
    };
    const row rows[] = {
        {76, false, plain, 0},        {75, false, plain, 1},        {51, false, plain, 1},
        {50, false, plain, 2},        {26, false, plain, 2},        {25, false, plain, 3},
        {0, false, plain, 3},         {101, false, plain, 0},       {10, true, one_charging, 4},
        {101, true, one_charging, 4}, {80, true, four_charging, 5}, {60, true, four_charging, 6},
        {40, true, four_charging, 7}, {10, true, four_charging, 8}, {101, true, four_charging, 0},
        {40, true, without_seven, 0}, {60, true, plain, 0},         {60, true, {}, 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(battery_tray_icon_c::pick_key(r.level, r.charging, r.pictures), r.key)
            << r.level << (r.charging ? " charging" : "");
}

TEST(battery_tray_pictures, the_suite_holds_every_picture_of_the_six_tables)
{
    // Device modules name these paths for their tray icons; the pictures are the main program's own.
    const std::span<const battery_picture> tables[] = {
        headset_battery_one_charging,   headset_battery_four_charging, keyboard_battery_one_charging,
        keyboard_battery_four_charging, mouse_battery_one_charging,    mouse_battery_four_charging,
    };
    for (const auto &table : tables)
        for (const battery_picture &picture : table) {
            const QImage image(QLatin1String(battery_picture_folder) + QLatin1String(picture.file));
            EXPECT_EQ(image.size(), QSize(32, 32)) << picture.file;
        }
}

TEST_F(tray_popup, the_battery_icon_follows_the_reports_and_goes_with_the_device)
{
    auto *icons = dynamic_cast<battery_tray_icon_c *>(kernel->battery_tray_icon());
    ASSERT_TRUE(icons);
    const u16 mouse = get_master_type(mouse_type);
    ASSERT_TRUE(rig::wait_until([&] { return icons->icon_of(mouse); })) << "the module's first report creates it";
    QSystemTrayIcon *icon = icons->icon_of(mouse);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->toolTip().contains(QStringLiteral("battery")));

    ASSERT_TRUE(simulator->set_battery("mouse", 60));
    EXPECT_TRUE(rig::wait_until([&] { return icons->shown_key(mouse) == 1; }));
    post_message(MSG_BATTERY_STATUS, make_payload(qint16(mouse_type), qint16(30), true));
    EXPECT_TRUE(rig::wait_until([&] { return icons->shown_key(mouse) == 7; })) << "charging at 30";
    ASSERT_TRUE(simulator->set_battery("mouse", 20));
    EXPECT_TRUE(rig::wait_until([&] { return icons->shown_key(mouse) == 3; }));

    // Another component reports the keyboard directly: it has one picture for charging.
    const u16 keyboard = get_master_type(keyboard_type);
    icons->update(keyboard_type, true, 40, true);
    ASSERT_TRUE(icons->icon_of(keyboard));
    EXPECT_EQ(icons->shown_key(keyboard), 4);
    icons->update(keyboard_type, false, 40, true);
    EXPECT_FALSE(icons->icon_of(keyboard)) << "the show flag false removes it";

    ASSERT_TRUE(simulator->unplug("mouse"));
    EXPECT_TRUE(rig::wait_until([&] { return !icons->icon_of(mouse); })) << "unplugging removes the icon";
    ASSERT_TRUE(simulator->plug("mouse"));
    EXPECT_TRUE(rig::wait_until([&] { return icons->icon_of(mouse); })) << "and the next report brings it back";
}

} // namespace
