// The function panels with editors of the test's own: what the function's setters show, what the
// user's edits send to the function, the bounds of the levels and monitor types, and the page
// scheme of the back button. Then the key tile and the function buttons on their own.
#include "mainwindow/fake_modules.h"
#include "quickdeck/keys/bound_keys_fm.h"
#include "quickdeck/keys/color_chevron_button.h"
#include "quickdeck/keys/key_container.h"
#include "quickdeck/page/quickdeck_button.h"
#include "quickdeck/page/quickdeck_group_fm.h"
#include "quickdeck/panels/qdf_battery_fm.h"
#include "quickdeck/panels/qdf_common_fm.h"
#include "quickdeck/panels/qdf_instant_call_fm.h"
#include "quickdeck/panels/qdf_instant_msg_fm.h"
#include "quickdeck/panels/qdf_performance_fm.h"
#include "quickdeck/panels/qdf_performance_v2_fm.h"
#include "quickdeck/panels/qdf_streaming_fm.h"
#include "rig/empty_comp_creator.h"
#include "rig/page_keys.h"
#include "rig/product_database.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/quickdeck_interfaces.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSvgWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <optional>

namespace {

/// Every call that a panel makes on an editor or on the function, as text.
QStringList calls;

class fake_general final : public QWidget, public general_light_view_i {
public:
    QWidget *widget() override { return this; }
    void set_function_id(int id) override { calls << QStringLiteral("general id %1").arg(id); }
    void set_effect(int v) override { calls << QStringLiteral("general effect %1").arg(v); }
    void set_speed(int v) override { calls << QStringLiteral("general speed %1").arg(v); }
    void set_brightness(int v) override { calls << QStringLiteral("general brightness %1").arg(v); }
    void set_color(QColor c) override { calls << QStringLiteral("general color %1").arg(c.name()); }
    void set_display_option(int v) override { calls << QStringLiteral("general option %1").arg(v); }
    void set_effect_enabled(bool on) override { calls << QStringLiteral("general effect enabled %1").arg(on); }
    void set_speed_enabled(bool on) override { calls << QStringLiteral("general speed enabled %1").arg(on); }
    void set_brightness_enabled(bool on) override { calls << QStringLiteral("general brightness enabled %1").arg(on); }
};

class fake_levels final : public QWidget, public level_editor_view_i {
public:
    QWidget *widget() override { return this; }
    void set_monitor_type(int type) override { calls << QStringLiteral("editor type %1").arg(type); }
    void set_level_enabled(int t, int l, bool on) override
    {
        calls << QStringLiteral("editor enabled %1 %2 %3").arg(t).arg(l).arg(on);
    }
    void set_level_threshold(int t, int l, int v) override
    {
        calls << QStringLiteral("editor threshold %1 %2 %3").arg(t).arg(l).arg(v);
    }
    void set_level_color(int t, int l, QColor c) override
    {
        m_colors[{t, l}] = c;
        calls << QStringLiteral("editor color %1 %2 %3").arg(t).arg(l).arg(c.name());
    }
    QColor level_color(int t, int l) override { return m_colors.value({t, l}); }
    void set_app_id(int app) override { calls << QStringLiteral("editor app %1").arg(app); }

private:
    QMap<QPair<int, int>, QColor> m_colors;
};

class fake_picker final : public QWidget {
public:
    fake_picker(solid_color_panel_owner_i *owner, QWidget *parent) : QWidget(parent), owner(owner) {}
    solid_color_panel_owner_i *owner;
};

/// The editors that the builders made last; they belong to their panels.
fake_general *general = nullptr;
fake_levels *levels = nullptr;
fake_picker *picker = nullptr;

class perf_owner final : public quickdeck_perf_fm_owner_i {
public:
    void *query_interface(const iid &) override { return nullptr; }
    void release() override {}
    void set_monitor_type(int t) override { calls << QStringLiteral("owner type %1").arg(t); }
    void set_level_enabled(int l, bool on) override { calls << QStringLiteral("owner enabled %1 %2").arg(l).arg(on); }
    void set_level_threshold(int l, int v) override { calls << QStringLiteral("owner threshold %1 %2").arg(l).arg(v); }
    void set_level_effect(int l, int v) override { calls << QStringLiteral("owner effect %1 %2").arg(l).arg(v); }
    void set_level_speed(int l, int v) override { calls << QStringLiteral("owner speed %1 %2").arg(l).arg(v); }
    void set_level_brightness(int l, int v) override
    {
        calls << QStringLiteral("owner brightness %1 %2").arg(l).arg(v);
    }
    void set_level_color(int l, QColor c) override
    {
        calls << QStringLiteral("owner color %1 %2").arg(l).arg(c.name());
    }
    void set_display_option(int v) override { calls << QStringLiteral("owner option %1").arg(v); }
};

class common_owner final : public quickdeck_common_fm_owner_i {
public:
    void *query_interface(const iid &) override { return nullptr; }
    void release() override {}
    void set_effect(int v) override { calls << QStringLiteral("owner effect %1").arg(v); }
    void set_speed(int v) override { calls << QStringLiteral("owner speed %1").arg(v); }
    void set_brightness(int v) override { calls << QStringLiteral("owner brightness %1").arg(v); }
    void set_color(QColor c) override { calls << QStringLiteral("owner color %1").arg(c.name()); }
    void set_display_option(int v) override { calls << QStringLiteral("owner option %1").arg(v); }
};

class panels : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        set_qdf_editor_builders({
            [](qdf_general_edit_owner_i *) -> general_light_view_i * { return general = new fake_general; },
            [](solid_color_panel_owner_i *owner, QWidget *parent) -> QWidget * {
                return picker = new fake_picker(owner, parent);
            },
            [](level_panel_kind, qdf_level_editor_owner_i *) -> level_editor_view_i * {
                return levels = new fake_levels;
            },
        });
    }
    void TearDown() override { set_qdf_editor_builders({}); }

    perf_owner owner;
};

TEST_F(panels, a_level_shows_its_start_values_until_the_function_fills_the_panel)
{
    qdf_battery_fm_c panel(&owner);
    EXPECT_EQ(panel.current_page(), levels->widget());
    panel.set_function_id(21);
    panel.set_level_color(0, QColor(255, 0, 0));
    calls.clear();
    panel.show_level(0);
    EXPECT_EQ(calls, QStringList({"general id 21", "general brightness 255", "general color #ff0000",
                                  "general effect 2", "general option 0", "general speed 5"}));
    EXPECT_EQ(panel.current_page(), general->widget());
    EXPECT_EQ(general->widget()->property("Index").toInt(), 0);
}

TEST_F(panels, edits_of_the_shown_level_reach_the_function_and_setters_never_do)
{
    qdf_battery_fm_c panel(&owner);
    panel.show_level(2);
    calls.clear();
    panel.brightness_changed(128);
    panel.effect_changed(3);
    panel.color_changed(QColor(0, 0, 255));
    EXPECT_EQ(calls, QStringList({"owner brightness 2 128", "owner effect 2 3", "editor color 0 2 #0000ff",
                                  "owner color 2 #0000ff"}));
    EXPECT_EQ(panel.light(0, 2)->brightness, 128);

    calls.clear();
    panel.set_level_brightness(1, 77);
    panel.set_level_brightness(2, 90);
    panel.set_level_threshold(2, 60);
    EXPECT_EQ(calls, QStringList({"general brightness 90", "editor threshold 0 2 60"}))
        << "a level not shown is only stored; nothing goes back to the function";
    EXPECT_EQ(panel.light(0, 1)->brightness, 77);
}

TEST_F(panels, levels_and_types_outside_the_table_are_ignored)
{
    qdf_performance_fm_c load(&owner);
    calls.clear();
    load.set_level_effect(3, 2);
    load.set_level_color(3, Qt::red);
    load.set_level_enabled(-1, true);
    load.show_level(3);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
    EXPECT_FALSE(load.light(0, 3));

    qdf_performance_v2_fm_c gpu(&owner);
    calls.clear();
    gpu.set_level_brightness(0, 3, 10);
    gpu.set_level_brightness(2, 0, 10);
    EXPECT_TRUE(calls.isEmpty());
    gpu.set_level_brightness(1, 3, 10);
    EXPECT_EQ(gpu.light(1, 3)->brightness, 10);
}

TEST_F(panels, a_stored_monitor_type_other_than_temperature_is_usage)
{
    qdf_performance_v2_fm_c gpu(&owner);
    for (auto [stored, taken] : {std::pair{1, 1}, {0, 0}, {2, 0}, {-1, 0}, {7, 0}}) {
        gpu.set_monitor_type(stored);
        EXPECT_EQ(gpu.monitor_type(), taken) << stored;
    }
}

TEST_F(panels, a_reset_to_usage_while_a_temperature_level_is_open_returns_to_the_editor)
{
    qdf_performance_v2_fm_c gpu(&owner);
    gpu.monitor_type_changed(1);
    gpu.show_level(3);
    EXPECT_EQ(gpu.current_page(), general->widget());
    calls.clear();
    gpu.set_monitor_type(0);
    EXPECT_EQ(gpu.current_page(), levels->widget());
    EXPECT_EQ(gpu.shown_level(), -1);
    // The pushed values of both types no longer reach a level that is gone.
    gpu.set_level_brightness(1, 3, 40);
    gpu.set_level_brightness(0, 2, 41);
    gpu.brightness_changed(42);
    EXPECT_EQ(calls, QStringList({"editor type 0"}));
}

TEST_F(panels, the_other_monitor_types_values_stay_off_the_open_level)
{
    qdf_performance_v2_fm_c gpu(&owner);
    gpu.show_level(1);
    calls.clear();
    gpu.set_level_effect(1, 1, 2);
    gpu.set_level_effect(0, 1, 3);
    EXPECT_EQ(calls, QStringList({"general effect 3"}));
    gpu.monitor_type_changed(1);
    EXPECT_EQ(calls.last(), QStringLiteral("owner type 1"));
}

TEST_F(panels, the_back_button_walks_from_the_picker_to_the_light_to_the_editor)
{
    qdf_instant_msg_fm_c panel(nullptr);
    panel.set_title(QStringLiteral("INSTANT MESSAGE"));
    auto *back = panel.findChild<QWidget *>(QStringLiteral("btn_back"));
    auto *title = panel.findChild<QWidget *>(QStringLiteral("lb_title"));
    panel.show();
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(title->x(), 24);
    panel.show_level(1);
    panel.open_color_panel();
    EXPECT_EQ(panel.current_page(), picker);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(title->x(), 56);
    panel.go_back();
    EXPECT_EQ(panel.current_page(), general->widget());
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("INSTANT MESSAGE"));
    panel.go_back();
    EXPECT_EQ(panel.current_page(), levels->widget());
    EXPECT_FALSE(back->isVisible());
}

TEST_F(panels, ctrl_tab_turns_none_of_the_pages_that_the_panel_walks)
{
    qdf_instant_msg_fm_c panel(nullptr);
    panel.show();
    auto *back = panel.findChild<QWidget *>(QStringLiteral("btn_back"));
    const QList<std::function<void()>> walk = {[] {}, [&] { panel.show_level(1); }, [&] { panel.open_color_panel(); }};
    for (const auto &step : walk) {
        step();
        QWidget *shown = panel.current_page();
        const bool back_shown = back->isVisible();
        const QStringList before = calls;
        rig::expect_ctrl_tab_turns_no_page(panel.tabs(), shown);
        EXPECT_EQ(panel.current_page(), shown);
        EXPECT_EQ(back->isVisible(), back_shown);
        EXPECT_EQ(calls, before);
    }
}

TEST_F(panels, without_an_owner_nothing_is_stored_or_forwarded)
{
    qdf_streaming_fm_c panel(nullptr);
    EXPECT_EQ(panel.app_id(), 4097);
    panel.show_level(0);
    calls.clear();
    panel.brightness_changed(10);
    panel.app_changed(4100);
    picker = nullptr;
    panel.open_color_panel();
    ASSERT_NE(picker, nullptr);
    picker->owner->color_changed(Qt::green);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
    EXPECT_EQ(panel.light(0, 0)->brightness, 255);
}

TEST_F(panels, the_common_panel_passes_the_pickers_colour_once)
{
    common_owner function;
    qdf_common_fm_c panel(&function);
    EXPECT_EQ(panel.current_page(), general->widget());
    panel.open_color_panel();
    calls.clear();
    picker->owner->color_changed(QColor(1, 2, 3));
    EXPECT_EQ(calls, QStringList({"general color #010203", "owner color #010203"}));
    panel.go_back();
    EXPECT_EQ(panel.current_page(), general->widget());
}

TEST_F(panels, panels_share_their_parents_cell)
{
    QWidget detail;
    auto *first = new qdf_performance_fm_c(&owner, &detail);
    auto *grid = qobject_cast<QGridLayout *>(detail.layout());
    ASSERT_NE(grid, nullptr);
    auto *second = new qdf_battery_fm_c(&owner, &detail);
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(second), &row, &column, &rows, &columns);
    EXPECT_EQ(std::pair(row, column), std::pair(0, 0));
    delete first;
    delete second;
}

TEST(panels_alone, a_panel_without_editors_shows_its_frame_and_key_area)
{
    set_qdf_editor_builders({});
    perf_owner owner;
    qdf_battery_fm_c panel(&owner);
    ASSERT_NE(panel.main_placeholder(), nullptr);
    EXPECT_EQ(panel.current_page(), panel.main_placeholder());
    EXPECT_NE(panel.findChild<QWidget *>(QStringLiteral("wg_key_container")), nullptr);
    calls.clear();
    panel.show_level(0);
    panel.open_color_panel();
    EXPECT_EQ(panel.current_page(), panel.main_placeholder());
}

TEST(key_container, shows_its_texts_until_a_print_is_there_and_reports_a_click)
{
    key_container_c tile;
    tile.resize(80, 121);
    tile.show();
    EXPECT_EQ(tile.title(), QStringLiteral("Input 1"));
    EXPECT_EQ(tile.text_alphas(), QList<int>({153, 153, 38}));
    tile.set_key_print(QStringLiteral(":/key_prints/resource/graphic/key_prints/new-window.svg"));
    EXPECT_TRUE(tile.key_print_shown());
    EXPECT_EQ(tile.key_print()->y(), 70 - 43 / 2);
    tile.set_key_print(QStringLiteral(":/nothing/here.svg"));
    EXPECT_FALSE(tile.key_print_shown());

    QSignalSpy pressing(&tile, &key_container_c::pressing_key_container);
    QSignalSpy clicked(&tile, &key_container_c::pressed_key_container);
    QTest::mouseClick(&tile, Qt::RightButton);
    EXPECT_EQ(pressing.size() + clicked.size(), 0);
    QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(40, 60));
    EXPECT_TRUE(tile.pressed());
    EXPECT_EQ(tile.text_alphas(), QList<int>({255, 255, 91})) << "pressed opacities, not the hover's";
    QTest::mouseRelease(&tile, Qt::LeftButton, {}, QPoint(200, 60));
    EXPECT_EQ(pressing.size(), 1);
    EXPECT_EQ(clicked.size(), 0) << "released outside";
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(40, 60));
    EXPECT_EQ(clicked.size(), 1);
}

TEST(key_container, dragged_off_while_pressed_is_no_click)
{
    // Through the window, as the pointer goes: the press grabs the pointer for the tile.
    QWidget window;
    window.resize(300, 200);
    auto *tile = new key_container_c(&window);
    tile->setGeometry(10, 10, 80, 121);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow *handle = window.windowHandle();
    QSignalSpy clicked(tile, &key_container_c::pressed_key_container);
    QTest::mouseMove(handle, QPoint(50, 70));
    ASSERT_TRUE(rig::wait_until([&] { return tile->testAttribute(Qt::WA_UnderMouse); }));
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(50, 70));
    ASSERT_TRUE(rig::wait_until([&] { return tile->pressed(); }));
    QTest::mouseMove(handle, QPoint(250, 70));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(250, 70));
    ASSERT_TRUE(rig::wait_until([&] { return !tile->pressed(); }));
    EXPECT_EQ(clicked.size(), 0);
    QTest::mouseMove(handle, QPoint(50, 70));
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(50, 70));
    EXPECT_TRUE(rig::wait_until([&] { return clicked.size() == 1; }));
}

namespace {

/// A module that takes every Quickdeck function and has bound none.
class bindable_module final : public fake_module {
public:
    using fake_module::fake_module;
    bool get(QString key, QByteArray &out) override
    {
        out = make_payload(true);
        return key == QLatin1String("QuickdeckAbility") || key.startsWith(QLatin1String("QuickdeckBindable_"));
    }
};

/// A module that takes every Quickdeck function and has bound each to the key `found`; with none,
/// its answer to the search holds no bytes.
class bound_module final : public fake_module {
public:
    using fake_module::fake_module;
    bool get(QString key, QByteArray &out) override
    {
        if (key.startsWith(QLatin1String("FindQuickdeck_"))) {
            if (found)
                out = make_payload(qint8(*found));
            return true;
        }
        out = make_payload(true);
        return key == QLatin1String("QuickdeckAbility") || key.startsWith(QLatin1String("QuickdeckBindable_"));
    }
    std::optional<quint8> found;
};

class bound_keys_host final : public module_mgr_owner_i, public settings_tool_owner_i {
public:
    void *query_interface(const iid &asked) override
    {
        return answer_query<module_mgr_owner_i, settings_tool_owner_i>(this, asked);
    }
    void release() override {}
    module_mgr_i *module_mgr() override { return &modules; }
    settings_tool_i *settings_tool() override { return &products; }

    fake_modules modules;
    rig::product_database products;
};

} // namespace

TEST(bound_keys, a_tile_is_titled_with_every_line_of_its_devices_name)
{
    bound_keys_host host;
    rig::empty_comp_creator factory(static_cast<module_mgr_owner_i *>(&host));
    constexpr u16 type = 7;
    host.products.names[type] = {QStringLiteral("ORVEX X"), QStringLiteral("WIRELESS")};
    host.modules.modules[type] = std::make_unique<bindable_module>(type, 0);
    bound_keys_fm_c keys;
    keys.set_function_id(13);
    const auto tiles = keys.findChildren<key_container_c *>();
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0]->title(), QStringLiteral("ORVEX X WIRELESS"));
    EXPECT_EQ(tiles[0]->property("Type").toInt(), type);
    delete host.modules.modules[type]->m_tile;
}

TEST(bound_keys, a_bound_key_shows_its_code_as_a_usage_from_0_to_255_and_an_empty_answer_reads_as_0)
{
    bound_keys_host host;
    rig::empty_comp_creator factory(static_cast<module_mgr_owner_i *>(&host));
    constexpr u16 type = 7;
    auto *module = new bound_module(type, 0);
    host.modules.modules[type].reset(module);
    struct row {
        std::optional<quint8> found;
        quint8 code;
        bool print;
    };
    // The right Shift's usage is past 127; an empty answer is not the byte of an earlier one.
    for (const row &r : {row{0xE5, 0xE5, true}, row{std::nullopt, 0, false}}) {
        module->found = r.found;
        bound_keys_fm_c keys;
        keys.set_function_id(13);
        const auto tiles = keys.findChildren<key_container_c *>();
        ASSERT_EQ(tiles.size(), 1);
        EXPECT_EQ(tiles[0]->key_name(), bound_keys_fm_c::key_name(r.code)) << int(r.code);
        EXPECT_EQ(tiles[0]->key_print_shown(), r.print) << int(r.code);
    }
    delete module->m_tile;
}

TEST(bound_keys, the_area_grows_for_a_second_row_of_tiles)
{
    bound_keys_host host;
    rig::empty_comp_creator factory(static_cast<module_mgr_owner_i *>(&host));
    for (u16 type = 1; type <= 4; ++type)
        host.modules.modules[type] = std::make_unique<bindable_module>(type, 0);
    QWidget window;
    auto *keys = new bound_keys_fm_c(&window);
    keys->setFixedWidth(300);
    keys->set_function_id(13);
    window.show();
    const auto tiles = keys->findChildren<key_container_c *>();
    ASSERT_EQ(tiles.size(), 4);
    // Three tiles reach the width: the fourth starts the second row, inside the area.
    EXPECT_EQ(tiles[3]->geometry(), QRect(24, 16 + 121 + 12, 80, 121));
    EXPECT_EQ(keys->height(), tiles[3]->geometry().bottom() + 1 + 16);
    for (u16 type = 1; type <= 4; ++type)
        delete host.modules.modules[type]->m_tile;
}

TEST(bound_keys, names_the_high_function_keys)
{
    EXPECT_EQ(bound_keys_fm_c::key_name(0x68), QStringLiteral("F13"));
    EXPECT_EQ(bound_keys_fm_c::key_name(0x73), QStringLiteral("F24"));
}

TEST(color_chevron_button, keeps_its_chevron_when_the_path_is_empty)
{
    color_chevron_button_c button;
    EXPECT_EQ(button.color(), QColor(117, 56, 255));
    EXPECT_FALSE(button.chevron().isNull());
    const QSize before = button.chevron().size();
    button.set_chevron_image(QStringLiteral(":/no/such.png"));
    EXPECT_EQ(button.chevron().size(), before);
    EXPECT_EQ(button.ring_gap(), 0.0);
    EXPECT_EQ(button.chevron_opacity(), 0.5);
}

struct reset_recorder final : quickdeck_group_owner_i {
    void reset_group(quickdeck_group_fm_c *group) override { reset.append(group); }
    QList<quickdeck_group_fm_c *> reset;
};

TEST(quickdeck_group, centres_its_buttons_and_asks_its_owner_to_reset)
{
    reset_recorder owner;
    quickdeck_group_fm_c group(&owner);
    for (int id : {24, 25, 26})
        group.add_button(id, QStringLiteral("://resource/graphic/icons/functions/key-qdeck-cpu.png"), nullptr);
    group.button_area()->resize(390, 60);
    group.layout_buttons();
    QList<int> xs;
    for (auto *button : group.buttons()) {
        xs.append(button->x());
        EXPECT_EQ(button->y(), 6);
    }
    EXPECT_EQ(xs, QList<int>({111, 171, 231}));
    EXPECT_EQ(group.function_ids(), QList<int>({24, 25, 26}));
    group.findChild<QAbstractButton *>(QStringLiteral("btn_reset"))->click();
    EXPECT_EQ(owner.reset, QList<quickdeck_group_fm_c *>({&group}));
}

} // namespace
