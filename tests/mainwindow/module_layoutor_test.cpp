// The device tiles of the main page over a stand-in module manager.
#include "kernel/kernel_fixture.h"
#include "mainwindow/fake_modules.h"
#include "mainwindow/tiles/module_layoutor.h"
#include "mainwindow/tiles/no_device.h"
#include "rig/screenshots.h"
#include "rig/wait.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <map>

namespace {

using cell = module_layoutor_c::cell;

// The simulated mouse, keyboard and headset of the product database: each its own family.
constexpr u16 mouse = 301, keyboard = 302, headset = 303;

class tile_layout : public kernel_fixture {
protected:
    QWidget container;
    fake_modules modules;
};

} // namespace

TEST(tile_arrangement, follows_the_counts_of_each_kind)
{
    struct row {
        QList<u8> kinds;
        QList<cell> cells;
    };
    const row rows[] = {
        {{2}, {{0, 0, -1, -1}}},
        {{3}, {{0, 0, -1, -1}}},
        {{2, 1}, {{0, 0}, {0, 1}}},
        {{1, 2}, {{0, 1}, {0, 0}}},
        {{2, 2}, {{0, 0}, {1, 0}}},
        {{1, 1}, {{0, 0}, {0, 1}}},
        {{1, 2, 1, 1}, {{0, 0}, {1, 0, 1, -1}, {0, 1}, {0, 2}}},
        {{1, 1, 1, 1, 2}, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 0, 1, 2}}},
        {{1, 1, 1, 1, 1}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {{3, 1}, {{0, 0}, {0, 1}}},
        {{}, {}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(module_layoutor_c::arrangement(r.kinds), r.cells) << r.kinds.size();
}

TEST_F(tile_layout, shows_the_no_device_page_until_tiles_come_and_after_they_go)
{
    module_layoutor_c layoutor(&modules, &container);
    layoutor.relayout();
    ASSERT_NE(layoutor.no_device_page(), nullptr) << "also on a first start without devices";
    EXPECT_EQ(layoutor.no_device_page()->parentWidget(), &container);
    container.resize(686, 511);
    container.show();
    rig::save_screenshot(container.grab(), QStringLiteral("no_device_page"));
    layoutor.relayout();
    QPointer<no_device_fm_c> page = layoutor.no_device_page();

    modules.plug(mouse, 1);
    modules.plug(keyboard, 2);
    layoutor.relayout();
    EXPECT_TRUE(page.isNull());
    ASSERT_EQ(layoutor.tiles().size(), 2);
    EXPECT_EQ(layoutor.tiles()[0]->product_type(), mouse);
    auto *grid = qobject_cast<QGridLayout *>(container.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnStretch(0), 2) << "the keyboard's band takes two thirds";
    QPointer<QWidget> old_place = layoutor.placeholder(0);

    auto *keyboard_tile = modules.modules[keyboard]->m_tile.data();
    layoutor.remove_panel(keyboard);
    EXPECT_EQ(keyboard_tile->released, 1);
    ASSERT_EQ(layoutor.tiles().size(), 1);
    ASSERT_TRUE(rig::wait_until([&] { return old_place.isNull(); })) << "placeholders are not left behind";
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(layoutor.placeholder(0)), &row, &column, &rows, &columns);
    EXPECT_EQ(columns, grid->columnCount()) << "the one tile left fills the area";

    modules.modules.clear();
    layoutor.relayout();
    EXPECT_TRUE(layoutor.tiles().isEmpty());
    EXPECT_NE(layoutor.no_device_page(), nullptr);
}

TEST_F(tile_layout, a_tile_that_deletes_itself_on_release_is_not_deleted_again)
{
    struct self_deleting : fake_tile {
        using fake_tile::fake_tile;
        void release() override { delete this; }
    };
    modules.plug(headset, 3);
    delete modules.modules[headset]->m_tile.data();
    auto *tile = new self_deleting(headset, 3);
    modules.modules[headset]->m_tile = tile;
    {
        module_layoutor_c layoutor(&modules, &container);
        layoutor.relayout();
        ASSERT_EQ(layoutor.tiles().size(), 1);
    }
    EXPECT_TRUE(modules.modules[headset]->m_tile.isNull());
}

TEST_F(tile_layout, a_generic_tile_gives_way_to_the_module_s_own)
{
    modules.without_module = {headset};
    module_layoutor_c layoutor(&modules, &container);
    layoutor.relayout();
    ASSERT_EQ(layoutor.tiles().size(), 1);
    QPointer<QWidget> generic = layoutor.tiles()[0]->widget();
    EXPECT_EQ(dynamic_cast<fake_tile *>(layoutor.tiles()[0]), nullptr) << "the generic tile while no module is there";
    EXPECT_EQ(layoutor.tiles()[0]->product_type(), headset);

    modules.plug(headset, 3);
    layoutor.relayout();
    ASSERT_EQ(layoutor.tiles().size(), 1);
    EXPECT_EQ(layoutor.tiles()[0], modules.modules[headset]->m_tile.data());
    ASSERT_TRUE(rig::wait_until([&] { return generic.isNull(); }));
}

TEST_F(tile_layout, a_module_without_a_tile_of_its_own_keeps_its_generic_tile_until_the_families_change)
{
    modules.plug(headset, 3);
    delete modules.modules[headset]->m_tile.data();
    module_layoutor_c layoutor(&modules, &container);
    layoutor.relayout();
    ASSERT_EQ(layoutor.tiles().size(), 1);
    module_tile_i *generic = layoutor.tiles()[0];
    QPointer<QWidget> widget = generic->widget();
    for (int shown = 0; shown < 3; ++shown)
        layoutor.relayout();
    QCoreApplication::processEvents();
    ASSERT_EQ(layoutor.tiles().size(), 1);
    EXPECT_EQ(layoutor.tiles()[0], generic);
    EXPECT_FALSE(widget.isNull()) << "the same families rebuild nothing";

    modules.plug(keyboard, 2);
    layoutor.relayout();
    EXPECT_EQ(layoutor.tiles().size(), 2);
    EXPECT_TRUE(rig::wait_until([&] { return widget.isNull(); })) << "a new family rebuilds the tiles";
}

TEST(no_device_page, places_its_icons_and_attaches_once)
{
    no_device_fm_c page;
    page.resize(686, 511);
    page.show();
    for (const auto &[name, x] : {std::pair{"wg_warning", 247}, {"wg_arrow", 295}, {"wg_disconnect", 343}})
        EXPECT_EQ(page.findChild<QWidget *>(QLatin1String(name))->x(), x) << name;
    QWidget container;
    page.attach_to(&container);
    page.attach_to(&container);
    EXPECT_EQ(container.layout()->count(), 1);
    page.setParent(nullptr);
}
