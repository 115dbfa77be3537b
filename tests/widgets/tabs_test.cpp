#include "widget_test_kit.h"
#include "widgets/tabs/zorvik_choose_controls.h"
#include "widgets/tabs/zorvik_segmented_controler.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/tabs/zorvik_text_tab.h"

#include <QSignalSpy>
#include <QTemporaryFile>
#include <cstdlib>
#include <memory>

using kit_test::stage;

namespace {

struct icon_file {
    QTemporaryFile file;
    icon_file()
    {
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::white);
        file.setFileTemplate(QDir::tempPath() + QStringLiteral("/icon-XXXXXX.png"));
        file.open();
        pixmap.save(&file, "PNG");
        file.close();
    }
};

}

TEST(icon_tab, a_release_on_another_tab_selects_it_and_reports_its_id)
{
    icon_file icon;
    stage s;
    auto *tabs = s.add<zorvik_tab_c>({10, 10, 56, 3 * 46});
    tabs->set_tab_icon(2, 77, icon.file.fileName());
    tabs->set_tab_tooltip(77, QStringLiteral("Macros"));
    QSignalSpy selected(tabs, &zorvik_tab_c::selectingTabChanged);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(selected.count(), 0);
    kit_test::hover(tabs, {20, 2 * 46 + 10});
    kit_test::move_pointer(tabs, {20, 2 * 46 + 12});
    EXPECT_EQ(tabs->toolTip(), QStringLiteral("Macros"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, {20, 2 * 46 + 12});
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
    EXPECT_EQ(selected.at(0).at(1).value<ushort>(), 77);
    EXPECT_TRUE(rig::wait_until([&] { return tabs->bar_position() == 2 * 46; }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, {20, 3 * 46 + 5});
    EXPECT_EQ(selected.count(), 1);
}

TEST(icon_tab, stray_values_change_nothing_and_divide_by_nothing)
{
    icon_file icon;
    zorvik_tab_c tabs;
    tabs.set_tab_icon(5, 1, icon.file.fileName());
    tabs.set_tab_icon(0, 1, QStringLiteral("/nowhere/icon.png"));
    tabs.set_current_tab_by_id(1);
    EXPECT_EQ(tabs.current_tab(), 0);
    tabs.set_tab_icon(1, 9, icon.file.fileName());
    tabs.set_current_tab_by_id(9);
    EXPECT_EQ(tabs.current_tab(), 1);
    tabs.set_edge(7);
    EXPECT_EQ(tabs.edge(), 1);
    tabs.set_tab_count(-2);
    EXPECT_EQ(tabs.tab_count(), 0);
    tabs.set_tab_height(0);
    EXPECT_EQ(tabs.hit_test({5, 5}), -1);
    tabs.resize(40, 100);
    tabs.grab();
}

TEST(text_tab, lays_out_vertical_and_horizontal_bars)
{
    stage s({600, 400});
    auto *vertical = s.add<zorvik_text_tab_c>({0, 0, 200, 300});
    EXPECT_EQ(vertical->tab_rect(0), QRect(0, 16, 200, 78));
    EXPECT_EQ(vertical->tab_rect(1).top(), 110);
    EXPECT_EQ(vertical->tab_rect(2).top(), 204);

    auto *horizontal = s.add<zorvik_text_tab_c>({0, 320, 400, 40});
    horizontal->set_edge(0);
    horizontal->set_tab_count(2);
    horizontal->set_tab_text(0, 1, QStringLiteral("ONE"));
    horizontal->set_tab_text(1, 2, QStringLiteral("SECOND"), QStringLiteral("/nowhere.png"));
    const QFontMetrics metrics(horizontal->font());
    const int first = metrics.horizontalAdvance(QStringLiteral("ONE")) + 32;
    const int second = metrics.horizontalAdvance(QStringLiteral("SECOND")) + 32;
    EXPECT_EQ(horizontal->tab_rect(0).width(), first);
    EXPECT_EQ(horizontal->tab_rect(1).width(), second);
    EXPECT_EQ(horizontal->tab_rect(0).left(), (400 - first - second) / 2);
    QSignalSpy selected(horizontal, &zorvik_text_tab_c::selectingTabChanged);
    const QPoint on_second = horizontal->tab_rect(1).center();
    kit_test::hover(horizontal, on_second);
    QTest::mouseClick(horizontal, Qt::LeftButton, {}, on_second);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(1).value<ushort>(), 2);
    EXPECT_TRUE(rig::wait_until([&] { return horizontal->bar_length() == second; }));
}

TEST(text_tab, a_gap_between_tabs_keeps_the_hover_and_no_tabs_paint_nothing)
{
    stage s;
    auto *tabs = s.add<zorvik_text_tab_c>({0, 0, 200, 300});
    kit_test::hover(tabs, {50, 50});
    kit_test::move_pointer(tabs, {50, 52});
    EXPECT_EQ(tabs->hover_index(), 0);
    kit_test::move_pointer(tabs, {50, 100});
    EXPECT_EQ(tabs->hover_index(), 0);
    tabs->set_tab_count(0);
    tabs->set_edge(5);
    tabs->grab();
}

TEST(segmented_control, segments_and_picks)
{
    stage s;
    auto *segments = s.add<zorvik_segmented_controler_c>({0, 0, 300, 40});
    EXPECT_EQ(segments->items()[0].rect, QRect(5, 5, 96, 30));
    EXPECT_EQ(segments->items()[1].rect.x(), 101);
    EXPECT_EQ(segments->items()[2].rect.x(), 197);
    segments->set_item(2, QStringLiteral("MEDIA"), 42, true);
    QSignalSpy picked(segments, &choice_bar_c::itemSelectedChanged);
    QTest::mouseClick(segments, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(picked.count(), 0);
    QTest::mouseClick(segments, Qt::LeftButton, {}, {240, 20});
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 42);
    EXPECT_TRUE(rig::wait_until([&] { return !segments->selection_moving(); }));
    EXPECT_EQ(segments->selection_rect().topLeft(), QPoint(197, 5));
    segments->set_item_count(0);
    segments->set_selected_index(4);
    segments->grab();
}

TEST(choice_control, only_selectable_circles_are_picked)
{
    stage s;
    auto *choose = s.add<zorvik_choose_controls_c>({0, 0, 200, 40});
    EXPECT_EQ(choose->items()[0].rect, QRect(6, 6, 28, 28));
    EXPECT_EQ(choose->items()[1].rect.x(), 48);
    EXPECT_EQ(choose->items()[2].rect.x(), 90);
    QSignalSpy picked(choose, &choice_bar_c::itemSelectedChanged);
    QTest::mouseClick(choose, Qt::LeftButton, {}, {60, 20});
    EXPECT_EQ(picked.count(), 0);
    choose->set_item(1, QStringLiteral("2"), 2, true);
    QTest::mouseClick(choose, Qt::LeftButton, {}, {60, 20});
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);
}

TEST(tab_bars, each_takes_the_violet_to_pink_ramp_for_its_own_colour_pair)
{
    const QColor blue{0x4F, 0x6A, 0xFF};
    const QColor indigo{0x46, 0x49, 0xFE};
    // The opaque pixels along the bar, and which of them lies nearest to the gradient's start.
    const auto near_start = [](QWidget *bar, bool horizontal, bool start_last) {
        const QImage shot = kit_test::rendered(bar);
        QList<QColor> line;
        for (int i = 0; i < (horizontal ? shot.width() : shot.height()); ++i) {
            const QColor pixel = horizontal ? shot.pixelColor(i, 1) : shot.pixelColor(1, i);
            if (pixel.alpha() == 255)
                line.append(pixel);
        }
        EXPECT_GT(line.size(), 20);
        return line.size() < 20 ? QColor() : line.at(start_last ? line.size() - 4 : 3);
    };
    // The ramp starts in violet; a two-stop gradient in its own start colour.
    const auto violet = [](const QColor &c) {
        return std::abs(c.red() - 0x75) <= 10 && std::abs(c.green() - 0x38) <= 10 && std::abs(c.blue() - 0xFF) <= 10;
    };
    struct bar_case {
        bool text; // the text tab bar, else the icon tab bar
        int edge;  // 0 top, 1 left
        QColor start;
        bool ramp;
    };
    const bar_case cases[] = {
        {false, 0, blue, true}, {false, 0, indigo, false}, {false, 1, indigo, true}, {false, 1, blue, false},
        {true, 0, blue, true},  {true, 0, indigo, false},  {true, 1, blue, true},    {true, 1, indigo, false},
    };
    for (const bar_case &c : cases) {
        SCOPED_TRACE(std::string(c.text ? "text" : "icon") + (c.edge == 0 ? " top " : " left ") +
                     c.start.name().toStdString());
        std::unique_ptr<tab_bar_c> bar;
        if (c.text) {
            auto text_tab = std::make_unique<zorvik_text_tab_c>();
            text_tab->resize(c.edge == 0 ? QSize(400, 40) : QSize(200, 300));
            text_tab->set_mask_visible(false);
            text_tab->set_edge(c.edge);
            if (c.edge == 0) {
                text_tab->set_tab_count(2);
                text_tab->set_tab_text(0, 1, QStringLiteral("FIRST TAB"));
                text_tab->set_tab_text(1, 2, QStringLiteral("SECOND"));
            }
            bar = std::move(text_tab);
        } else {
            auto icon_tab = std::make_unique<zorvik_tab_c>();
            icon_tab->resize(c.edge == 0 ? QSize(200, 40) : QSize(40, 200));
            icon_tab->set_edge(c.edge);
            bar = std::move(icon_tab);
        }
        bar->set_mask_start_color(Qt::transparent);
        bar->set_bar_start_color(c.start);
        bar->set_bar_end_color(QColor(0xFF, 0x69, 0xB1));
        // Where the gradient starts: the icon bar's right or lower end, the text bar's left or lower end.
        const QColor seen = near_start(bar.get(), c.edge == 0, !(c.text && c.edge == 0));
        EXPECT_EQ(violet(seen), c.ramp) << seen.name().toStdString();
    }
}
