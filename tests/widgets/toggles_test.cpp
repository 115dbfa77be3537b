#include "widget_test_kit.h"
#include "widgets/toggles/zorvik_check_box.h"
#include "widgets/toggles/zorvik_radio_button.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QSignalSpy>

using kit_test::stage;

TEST(switch_box, any_button_flips_it_on_the_press)
{
    stage s;
    auto *toggle = s.add<zorvik_switch_box_c>({10, 10, 40, 20});
    QSignalSpy changed(toggle, &zorvik_switch_box_c::checkedStatusChanged);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        const bool before = toggle->is_checked();
        QTest::mousePress(toggle, button, {}, {10, 10});
        EXPECT_NE(toggle->is_checked(), before);
        QTest::mouseRelease(toggle, button, {}, {10, 10});
    }
    ASSERT_EQ(changed.count(), 3);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_TRUE(rig::wait_until([&] { return toggle->knob_centre() == QPointF(30, 10); }));
}

TEST(switch_box, geometry_of_a_twenty_pixel_switch)
{
    stage s;
    auto *toggle = s.add<zorvik_switch_box_c>({10, 10, 40, 20});
    EXPECT_EQ(toggle->normal_knob_radius(), 6);
    EXPECT_EQ(toggle->hover_knob_radius(), 7.5);
    EXPECT_EQ(toggle->knob_centre(), QPointF(10, 10));
    toggle->set_checked_immediately(true);
    EXPECT_EQ(toggle->knob_centre(), QPointF(30, 10));
    EXPECT_EQ(toggle->current_background(), toggle->background_color_on());
    toggle->set_style(1);
    EXPECT_EQ(toggle->knob_centre(), QPointF(10, 10));
    toggle->set_style(3);
    EXPECT_EQ(toggle->style_value(), 0);
    kit_test::hover(toggle, {5, 5});
    EXPECT_TRUE(rig::wait_until([&] { return toggle->knob_radius() == 7.5; }));
}

TEST(switch_box, programmatic_states_never_signal)
{
    stage s;
    auto *toggle = s.add<zorvik_switch_box_c>({10, 10, 40, 20});
    QSignalSpy changed(toggle, &zorvik_switch_box_c::checkedStatusChanged);
    toggle->set_checked(true);
    toggle->set_checked(true);
    toggle->setProperty("checked", false);
    EXPECT_FALSE(toggle->is_checked());
    toggle->set_checked(true);
    EXPECT_TRUE(rig::wait_until([&] { return toggle->knob_centre() == QPointF(30, 10); }));
    EXPECT_EQ(changed.count(), 0);
    toggle->setEnabled(false);
    QTest::mousePress(toggle, Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(toggle->is_checked());
}

TEST(check_box, toggles_on_a_release_inside_wherever_the_press_was)
{
    stage s;
    auto *box = s.add<zorvik_check_box_c>({10, 10, 200, 24}, QStringLiteral("Remember"));
    EXPECT_EQ(box->checked_color().rgb(), QColor(0x46, 0x5D, 0xFE).rgb());
    QSignalSpy clicked(box, &QAbstractButton::clicked);
    QTest::mousePress(box, Qt::LeftButton, {}, {5, 5});
    QTest::mouseRelease(box, Qt::LeftButton, {}, {300, 5});
    EXPECT_FALSE(box->isChecked());
    QTest::mouseRelease(box, Qt::LeftButton, {}, {50, 10});
    EXPECT_TRUE(box->isChecked());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked.at(0).at(0).toBool());
    EXPECT_TRUE(rig::wait_until([&] { return box->checked_color().alpha() == 255; }));
    QTest::mouseClick(box, Qt::LeftButton, {}, {50, 10});
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(rig::wait_until([&] { return box->tick_color().alpha() == 0; }));
}

TEST(check_box, constructor_defaults_and_text_colour_alpha)
{
    zorvik_check_box_c plain;
    EXPECT_EQ(plain.checked_color().rgb(), QColor(0x75, 0x38, 0xFF).rgb());
    EXPECT_EQ(plain.minimumHeight(), 20);
    EXPECT_EQ(plain.minimumWidth(), 100);
    plain.set_text_color(QColor(10, 20, 30, 255));
    EXPECT_EQ(plain.text_color(), QColor(10, 20, 30, 85));
    plain.setChecked(true);
    plain.set_text_color(QColor(10, 20, 30, 7));
    EXPECT_EQ(plain.text_color().alpha(), 255);
    plain.set_style(5);
    EXPECT_EQ(plain.style_value(), 0);
}

TEST(check_box, an_odd_box_stands_on_whole_pixels)
{
    // A 15 pixel box about the centre (10, 10): its half is 7, so it covers columns 3 to 17.
    zorvik_check_box_c box;
    box.resize(60, 20);
    box.set_box_size(15);
    box.setChecked(true);
    box.setEnabled(false); // a fill without an outline
    const QImage shot = kit_test::rendered(&box);
    const int inside = shot.pixelColor(10, 8).alpha();
    ASSERT_GT(inside, 0);
    EXPECT_EQ(shot.pixelColor(2, 8).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(3, 8).alpha(), inside);
    EXPECT_EQ(shot.pixelColor(17, 8).alpha(), inside);
    EXPECT_EQ(shot.pixelColor(18, 8).alpha(), 0);
}

TEST(radio_button, checks_on_the_press_and_never_unchecks_itself)
{
    stage s;
    auto *first = s.add<zorvik_radio_button_c>({10, 10, 200, 24});
    auto *second = s.add<zorvik_radio_button_c>({10, 40, 200, 24});
    QTest::mousePress(first, Qt::LeftButton, {}, {10, 12});
    EXPECT_TRUE(first->isChecked());
    QTest::mouseRelease(first, Qt::LeftButton, {}, {10, 12});
    QTest::mouseClick(first, Qt::LeftButton, {}, {10, 12});
    EXPECT_TRUE(first->isChecked());
    QTest::mouseClick(second, Qt::LeftButton, {}, {10, 12});
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(rig::wait_until([&] { return first->indicator_color().alpha() == 0; }));
    second->set_length(15);
    EXPECT_EQ(second->ring_radius(), 7);
    EXPECT_EQ(second->length(), 14);
}
