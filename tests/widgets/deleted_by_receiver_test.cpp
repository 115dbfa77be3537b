// A receiver of a control's signal may delete the control: nothing of the control is touched
// after it has told.
#include "widget_test_kit.h"
#include "widgets/gamepad/gamepad_stick_test_panel.h"
#include "widgets/gamepad/gamepad_trigger_test_panel.h"
#include "widgets/sliders/solid_color_slider.h"
#include "widgets/sliders/zorvik_slider.h"
#include "widgets/tabs/zorvik_choose_controls.h"
#include "widgets/tabs/zorvik_segmented_controler.h"

#include <cmath>
#include <functional>

using kit_test::stage;

TEST(deleted_by_receiver, a_control_may_be_deleted_by_a_receiver_of_its_signal)
{
    stage s({400, 300});
    int heard = 0;
    const auto deleting = [&](auto *widget, auto signal) {
        QObject::connect(widget, signal, s.window.get(), [&heard, widget] {
            ++heard;
            delete widget;
        });
    };
    // The button goes up on the window, so that no press stays held for the next control.
    const auto press_on = [&](QWidget *widget, QPoint at) {
        const QPoint in_window = widget->mapTo(s.window.get(), at);
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(s.window.get(), Qt::LeftButton, {}, in_window);
    };
    // Sliders tell on the release, which then goes to a control that is gone.
    const auto click = [](QWidget *widget, QPoint at) {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    };
    struct control {
        const char *name;
        std::function<void()> use;
    };
    const control controls[] = {
        {"segmented control",
         [&] {
             auto *segments = s.add<zorvik_segmented_controler_c>({0, 0, 300, 40});
             deleting(segments, &choice_bar_c::itemSelectedChanged);
             press_on(segments, {240, 20});
         }},
        {"choice control",
         [&] {
             auto *choose = s.add<zorvik_choose_controls_c>({0, 0, 200, 40});
             choose->set_item(1, QStringLiteral("2"), 2, true);
             deleting(choose, &choice_bar_c::itemSelectedChanged);
             press_on(choose, {60, 20});
         }},
        {"gradient slider",
         [&] {
             auto *slider = s.add<zorvik_slider_c>({20, 100, 224, 25});
             slider->setMaximum(100);
             deleting(slider, &zorvik_slider_c::valueChanged);
             click(slider, {112, 12});
         }},
        {"solid colour slider",
         [&] {
             auto *slider = s.add<solid_color_slider_c>({10, 10, 228, 24});
             deleting(slider, &solid_color_slider_c::slider_value_changed);
             click(slider, {114, 12});
         }},
        {"stick test panel",
         [&] {
             auto *panel = s.add<gamepad_stick_test_panel_c>({0, 0, 200, 200});
             deleting(panel, &gamepad_stick_test_panel_c::boundary_process_finish);
             // Full deflection all the way round, until the sweep is complete.
             for (int degrees = 0; heard == 0 && degrees <= 720; degrees += 3) {
                 const double r = (degrees % 360) * M_PI / 180;
                 panel->set_stick_position(
                     {int(std::lround(std::sin(r) * 32767)), int(std::lround(std::cos(r) * 32767))});
             }
         }},
        {"trigger test panel",
         [&] {
             auto *panel = s.add<gamepad_trigger_test_panel_c>({0, 0, 80, 200});
             deleting(panel, &gamepad_trigger_test_panel_c::boundary_process_finish);
             panel->set_trigger_value(1023);
         }},
    };
    for (const control &c : controls) {
        heard = 0;
        c.use();
        EXPECT_EQ(heard, 1) << c.name;
        EXPECT_TRUE(s.window->findChildren<QWidget *>().isEmpty()) << c.name << " is gone";
    }
}
