#include "widget_test_kit.h"
#include "widgets/lists/MStyledItemDelegate.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/lists/zorvik_scrollbar.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QVariantAnimation>
#include <algorithm>

using kit_test::stage;

namespace {

/// The vertical bar of a list of 50 rows, longer than it shows.
zorvik_scrollbar_c *bar_of_a_long_list(stage &s)
{
    auto *list = s.add<QListWidget>({10, 10, 200, 120});
    auto *bar = new zorvik_scrollbar_c;
    list->setVerticalScrollBar(bar);
    for (int i = 0; i < 50; ++i)
        list->addItem(QString::number(i));
    return bar;
}

}

TEST(combo_box, has_its_chevron_and_ignores_the_wheel)
{
    stage s;
    auto *combo = s.add<zorvik_combobox_c>({10, 10, 200, 36});
    EXPECT_FALSE(combo->dropdown_icon().isNull());
    combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    QWheelEvent wheel(QPointF(20, 20), combo->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(wheel.isAccepted());
    combo->set_disable_wheel(false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST(combo_box, the_chevron_turns_while_the_popup_is_open)
{
    stage s;
    auto *combo = s.add<zorvik_combobox_c>({10, 10, 200, 36});
    combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
    QTest::mouseClick(combo, Qt::LeftButton, {}, {20, 18});
    EXPECT_TRUE(rig::wait_until([&] { return combo->popup_open() && combo->arrow_angle() == -180; }));
    EXPECT_EQ(combo->background_color(), combo->on_color());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    EXPECT_TRUE(rig::wait_until([&] { return !combo->popup_open() && combo->arrow_angle() == 0; }));
    EXPECT_TRUE(rig::wait_until([&] { return combo->background_color() == combo->off_color(); }));
}

TEST(combo_box, separator_rows_use_the_delegate_colour)
{
    zorvik_combobox_c combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo.insertSeparator(1);
    EXPECT_TRUE(MStyledItemDelegate::is_separator(combo.model()->index(1, 0)));
    EXPECT_FALSE(MStyledItemDelegate::is_separator(combo.model()->index(0, 0)));
    EXPECT_EQ(combo.separator_color(), QColor(0x28, 0x2C, 0x35));
    combo.set_separator_color(Qt::red);
    EXPECT_EQ(combo.separator_color(), QColor(Qt::red));
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("x")));
    model.item(0)->setData(QStringLiteral("Separator"), Qt::AccessibleDescriptionRole);
    EXPECT_FALSE(MStyledItemDelegate::is_separator(model.index(0, 0)));
    combo.view()->setItemDelegate(new QStyledItemDelegate(&combo));
    EXPECT_EQ(combo.separator_color(), QColor(Qt::black));
}

TEST(scroll_bar, keeps_its_margins_and_swells_while_pressed)
{
    stage s;
    zorvik_scrollbar_c *bar = bar_of_a_long_list(s);
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_TRUE(rig::wait_until([&] { return bar->styleSheet().contains(QStringLiteral("vertical")); }));
    EXPECT_EQ(bar->top_margins(), 3);
    EXPECT_EQ(bar->left_margins(), 0);
    EXPECT_DOUBLE_EQ(bar->full_press_growth(), 0.6);
    EXPECT_TRUE(
        bar->styleSheet().contains(QStringLiteral("QScrollBar:vertical{width: 12px; margin: 3px 0px 3px 0px;}")));
    kit_test::hover(bar, {6, 10});
    const auto animating = [bar] {
        const auto animations = bar->findChildren<QVariantAnimation *>();
        return std::any_of(animations.cbegin(), animations.cend(),
                           [](const auto *a) { return a->state() == QAbstractAnimation::Running; });
    };
    ASSERT_TRUE(rig::wait_until([&] { return !animating(); }));
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(bar, other, {}, {6, 10});
        QTest::mouseRelease(bar, other, {}, {6, 10});
        EXPECT_FALSE(animating()) << "only the left button presses the handle";
    }
    QTest::mousePress(bar, Qt::LeftButton, {}, {6, 10});
    EXPECT_TRUE(rig::wait_until([&] { return bar->handle_color() == bar->press_color(); }));
    EXPECT_DOUBLE_EQ(bar->press_growth(), 0.6);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, {6, 10});
    EXPECT_TRUE(rig::wait_until([&] { return bar->press_growth() == 0 && bar->handle_color() == bar->hover_color(); }));
    bar->set_left_margins(10);
    bar->set_right_margins(10);
    EXPECT_LT(bar->full_press_growth(), 0);
}

TEST(scroll_bar, a_disabled_bar_keeps_its_colour_under_the_pointer)
{
    stage s;
    zorvik_scrollbar_c *bar = bar_of_a_long_list(s);
    bar->setEnabled(false);
    kit_test::hover(bar, {6, 10});
    const auto animations = bar->findChildren<QVariantAnimation *>();
    EXPECT_TRUE(std::none_of(animations.cbegin(), animations.cend(),
                             [](const auto *a) { return a->state() == QAbstractAnimation::Running; }));
    EXPECT_EQ(bar->handle_color(), bar->normal_color());
    // Enabled again, it lights up as before.
    kit_test::unhover(bar);
    bar->setEnabled(true);
    kit_test::hover(bar, {6, 10});
    EXPECT_TRUE(rig::wait_until([&] { return bar->handle_color() == bar->hover_color(); }));
}

TEST(scroll_bar, the_popup_bar_of_the_combo_box)
{
    zorvik_combobox_c combo;
    auto *bar = qobject_cast<zorvik_scrollbar_c *>(combo.view()->verticalScrollBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->scrollbar_width(), 14);
    EXPECT_EQ(bar->left_margins(), 4);
    EXPECT_DOUBLE_EQ(bar->full_press_growth(), 0.3);
}
