#include "widget_test_kit.h"
#include "widgets/gamepad/gamepad_stick.h"
#include "widgets/gamepad/gamepad_stick_test_panel.h"
#include "widgets/gamepad/gamepad_trigger.h"
#include "widgets/gamepad/gamepad_trigger_test_panel.h"
#include "widgets/gamepad/stick_sweep.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double full = 32767;

/// A full-deflection reading at an angle in degrees clockwise from up.
QPoint at_angle(double degrees, double radius = 1.0)
{
    const double r = degrees * M_PI / 180;
    return {int(std::lround(std::sin(r) * full * radius)), int(std::lround(std::cos(r) * full * radius))};
}

}

TEST(stick_sweep, the_four_directions_fall_into_their_sectors)
{
    const std::tuple<QPoint, double, int> cases[] = {
        {{0, 32767}, 0, 0}, {{32767, 0}, 90, 16}, {{0, -32767}, 180, 32}, {{-32767, 0}, 270, 48}};
    for (const auto &[point, angle, sector] : cases) {
        const double a = stick_sweep_c::angle_of(point.x() / full, -point.y() / full);
        EXPECT_NEAR(a, angle, 1e-9);
        EXPECT_EQ(stick_sweep_c::sector_of(a), sector);
    }
    stick_sweep_c sweep;
    sweep.process_point(-32768, 0);
    EXPECT_TRUE(sweep.tracking()) << "-32768 counts as full deflection";
}

TEST(stick_sweep, entering_staying_and_leaving_the_rim)
{
    stick_sweep_c sweep;
    sweep.process_point(0, 0.89 * full);
    EXPECT_FALSE(sweep.tracking());
    sweep.process_point(0, 0.95 * full);
    EXPECT_TRUE(sweep.tracking());
    sweep.process_point(at_angle(2, 0.88).x(), at_angle(2, 0.88).y());
    EXPECT_TRUE(sweep.tracking());
    sweep.process_point(0, 0.86 * full);
    EXPECT_FALSE(sweep.tracking());
    EXPECT_FALSE(sweep.sector_marked(0)) << "open marks are cleared when the sweep ends";
}

TEST(stick_sweep, a_clockwise_sweep_completes_octant_zero_at_forty_degrees)
{
    stick_sweep_c sweep;
    for (int a = 0; a <= 35; a += 5) {
        sweep.process_point(at_angle(a).x(), at_angle(a).y());
        EXPECT_FALSE(sweep.octant_complete(0)) << a;
    }
    sweep.process_point(at_angle(40).x(), at_angle(40).y());
    EXPECT_TRUE(sweep.octant_complete(0));
    EXPECT_EQ(sweep.direction(), 1);
}

TEST(stick_sweep, jumps_and_reversals_clear_open_marks_only)
{
    stick_sweep_c sweep;
    for (int a = 0; a <= 50; a += 5)
        sweep.process_point(at_angle(a).x(), at_angle(a).y());
    ASSERT_TRUE(sweep.octant_complete(0));
    sweep.process_point(at_angle(110).x(), at_angle(110).y());
    EXPECT_TRUE(sweep.sector_marked(int(110 / 5.625))) << "a step of 60 degrees is filled";
    sweep.process_point(at_angle(171.5).x(), at_angle(171.5).y());
    EXPECT_FALSE(sweep.sector_marked(int(110 / 5.625))) << "a jump of more than 60 clears the open marks";
    EXPECT_TRUE(sweep.octant_complete(0));
    sweep.process_point(at_angle(175).x(), at_angle(175).y());
    sweep.process_point(at_angle(170).x(), at_angle(170).y());
    EXPECT_EQ(sweep.direction(), -1);
    EXPECT_FALSE(sweep.sector_marked(int(175 / 5.625) + 1));
}

TEST(stick_sweep, across_north_the_way_is_filled_on_both_sides)
{
    stick_sweep_c sweep;
    sweep.process_point(at_angle(355).x(), at_angle(355).y());
    sweep.process_point(at_angle(5).x(), at_angle(5).y());
    EXPECT_TRUE(sweep.sector_marked(63));
    EXPECT_TRUE(sweep.sector_marked(0));
}

TEST(stick_test_panel, a_full_sweep_finishes_once_even_while_hidden)
{
    gamepad_stick_test_panel_c panel;
    QSignalSpy finished(&panel, &gamepad_stick_test_panel_c::boundary_process_finish);
    for (int a = 0; a <= 360 + 10; a += 3)
        panel.set_stick_position(at_angle(a % 360));
    EXPECT_EQ(finished.count(), 1);
    for (int a = 0; a <= 360; a += 3)
        panel.set_stick_position(at_angle(a));
    EXPECT_EQ(finished.count(), 1);
    panel.resize(0, 0);
    panel.grab();
}

TEST(trigger_test_panel, a_full_pull_finishes_on_every_set_at_the_maximum)
{
    gamepad_trigger_test_panel_c panel;
    QSignalSpy finished(&panel, &gamepad_trigger_test_panel_c::boundary_process_finish);
    EXPECT_DOUBLE_EQ(panel.fill_fraction(), 50.0 / 1023);
    for (int v = 0; v < 1023; v += 31)
        panel.set_trigger_value(v);
    EXPECT_EQ(finished.count(), 0);
    panel.set_trigger_value(1023);
    panel.set_trigger_value(1023);
    EXPECT_EQ(finished.count(), 2);
    panel.set_trigger_value(100);
    EXPECT_DOUBLE_EQ(panel.fill_fraction(), 1.0);
    panel.set_trigger_min(2000);
    EXPECT_DOUBLE_EQ(panel.fill_fraction(), 0);
}

TEST(trigger_view, scale_and_value_line)
{
    gamepad_trigger_c trigger;
    trigger.resize(80, 300);
    EXPECT_EQ(trigger.tick_count(), 21);
    EXPECT_DOUBLE_EQ(trigger.value_y(), 300 - 5 - 10);
    trigger.set_trigger_step(0);
    EXPECT_EQ(trigger.tick_count(), 0);
    trigger.set_trigger_step(50);
    trigger.set_trigger_max(65535);
    trigger.set_trigger_min(65500);
    EXPECT_EQ(trigger.tick_count(), 1);
    trigger.grab();
    trigger.set_trigger_max(1023);
    trigger.set_trigger_min(0);
    trigger.set_trigger_step(0);
    EXPECT_DOUBLE_EQ(trigger.value_y(), 300 - 5) << "with no step the value stays at the bottom";
    trigger.set_trigger_step(50);
    trigger.set_trigger_min(1023);
    EXPECT_DOUBLE_EQ(trigger.value_y(), 300 - 5) << "with an empty range the value stays at the bottom";
}

TEST(trigger_view, the_refresh_timer_repaints_a_visible_view_whose_value_moved)
{
    kit_test::stage s({100, 320});
    auto *trigger = s.add<gamepad_trigger_c>({10, 10, 80, 300});
    EXPECT_TRUE(rig::wait_until([&] { return trigger->last_painted_value() == 50; }));
    trigger->hide();
    trigger->set_trigger_value(700);
    EXPECT_EQ(trigger->last_painted_value(), 50) << "a hidden view is not repainted";
    trigger->show();
    EXPECT_TRUE(rig::wait_until([&] { return trigger->last_painted_value() == 700; }))
        << "the next tick after it shows repaints it";
}

TEST(stick_view, the_handle_follows_the_square_of_the_deflection)
{
    gamepad_stick_c stick;
    stick.resize(150, 150);
    stick.build_grid();
    EXPECT_FALSE(stick.grid().isEmpty());
    const QPointF centre = stick.handle_point();
    stick.set_stick_position({32767, 0});
    const double reach = stick.handle_point().x() - centre.x();
    stick.set_stick_position({16384, 0});
    EXPECT_NEAR(stick.handle_point().x() - centre.x(), reach / 4, 0.5);
    stick.set_stick_position({0, 32767});
    EXPECT_LT(stick.handle_point().y(), centre.y());
    stick.set_stick_position({32767, 32767});
    EXPECT_NEAR(std::hypot(stick.handle_point().x() - centre.x(), stick.handle_point().y() - centre.y()), reach, 0.01);
    const auto before = stick.grid().size();
    stick.resize(300, 300);
    stick.build_grid();
    EXPECT_GT(stick.grid().size(), before);
}
