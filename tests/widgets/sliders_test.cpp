#include "widget_test_kit.h"
#include "widgets/sliders/Handle.h"
#include "widgets/sliders/SliderHint.h"
#include "widgets/sliders/eq_slider.h"
#include "widgets/sliders/solid_color_slider.h"
#include "widgets/sliders/zorvik_dpislider.h"
#include "widgets/sliders/zorvik_slider.h"

#include <QLocale>
#include <QSignalSpy>
#include <utility>

using kit_test::stage;

namespace {

/// A DPI slider over a mouse's range, 100 to 16000 in steps of 100.
zorvik_dpislider_c *mouse_range_slider(stage &s)
{
    auto *slider = s.add<zorvik_dpislider_c>({0, 0, 580, 71});
    slider->set_min_dpi(100);
    slider->set_max_dpi(16000);
    slider->set_dpi_step(100);
    return slider;
}

}

TEST(dpi_slider, value_texts_leave_the_default_locale_alone)
{
    const QLocale before;
    const std::tuple<int, bool, const char *> cases[] = {
        {800, true, "800"},     {1600, true, "1.6K"},     {16000, true, "16K"},
        {1600, false, "1.600"}, {16000, false, "16.000"}, {999, false, "999"},
    };
    for (const auto &[value, short_form, text] : cases)
        EXPECT_EQ(zorvik_dpislider_c::dpi_text(value, short_form), QLatin1String(text)) << value;
    EXPECT_EQ(QLocale().name(), before.name());
}

TEST(dpi_slider, stages_come_and_go_and_a_drag_reports_the_new_value)
{
    stage s({600, 120});
    auto *slider = mouse_range_slider(s);
    slider->set_count(3);
    EXPECT_EQ(slider->handle(2)->index, 3);
    EXPECT_EQ(slider->handle(2)->value, 0);
    slider->set_count(-4);
    EXPECT_EQ(slider->count(), 0);
    slider->set_count(2);
    slider->set_stage_value(0, 800);
    const int taken_x = slider->handle_center(3200).x();
    slider->set_stage_value(1, slider->value_at(taken_x));
    EXPECT_EQ(slider->value_at(slider->width() - 40), 16000);
    EXPECT_EQ(slider->value_at(0), 100);
    slider->set_min_dpi(150);
    EXPECT_EQ(slider->value_at(0), 150) << "a value snapped to the step stays within the range";
    slider->set_min_dpi(100);

    QSignalSpy selected(slider, &zorvik_dpislider_c::itemSelectedChanged);
    QSignalSpy moved(slider, &zorvik_dpislider_c::itemValueChanged);
    const QPoint from = slider->handle_center(800);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    QTest::mouseMove(slider, {taken_x, from.y()});
    EXPECT_EQ(slider->handle(0)->value, 800) << "a value another stage has is not taken";
    const QPoint to = slider->handle_center(2000);
    QMouseEvent drag(QEvent::MouseMove, to, slider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &drag);
    QTest::mouseRelease(slider, Qt::RightButton, {}, to);
    EXPECT_TRUE(moved.isEmpty()) << "another button's release does not end the drag";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt() % 100, 0);
    EXPECT_NEAR(moved.at(0).at(1).toInt(), 2000, 100);

    slider->set_dpi_step(0);
    EXPECT_GE(slider->value_at(200), 100);
}

TEST(dpi_slider, a_receiver_may_give_it_other_stages_when_a_drag_ends)
{
    stage s({600, 120});
    auto *slider = mouse_range_slider(s);
    slider->set_count(3);
    for (int i = 0; i < 3; ++i)
        slider->set_stage_value(i, 800 + i * 3000);
    QList<int> heard;
    QList<int> pressed_when_heard;
    QObject::connect(slider, &zorvik_dpislider_c::itemValueChanged, slider, [&](int index, int) {
        heard.append(index);
        // The drag is over when the slider tells of it: no handle is still pressed.
        for (int i = 0; i < slider->count(); ++i)
            if (slider->handle(i)->state == 2)
                pressed_when_heard.append(slider->handle(i)->index);
        slider->set_count(0);
    });
    const QPoint at = slider->handle_center(800);
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
    EXPECT_EQ(heard, QList<int>{1});
    EXPECT_EQ(pressed_when_heard, QList<int>{});
    EXPECT_EQ(slider->handle(0), nullptr);
}

TEST(dpi_slider, a_receiver_may_delete_it_when_drags_end)
{
    stage s({600, 120});
    auto *slider = mouse_range_slider(s);
    slider->set_count(2);
    slider->set_stage_value(0, 800);
    slider->set_stage_value(1, 8000);
    // The left button holds one handle; a press of another button with it takes a second one.
    QTest::mousePress(slider, Qt::LeftButton, {}, slider->handle_center(800));
    QTest::mousePress(slider, Qt::RightButton, {}, slider->handle_center(8000));
    ASSERT_EQ(slider->handle(0)->state, 2);
    ASSERT_EQ(slider->handle(1)->state, 2);
    int heard = 0;
    QObject::connect(slider, &zorvik_dpislider_c::itemValueChanged, s.window.get(), [&] {
        ++heard;
        delete slider;
    });
    QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->handle_center(8000));
    EXPECT_EQ(heard, 1) << "a slider that is gone tells of nothing more";
    // The other button goes up too, so that the next test starts with none held.
    QTest::mouseRelease(s.window.get(), Qt::RightButton, {}, {590, 110});
}

TEST(dpi_slider, every_move_over_a_handle_restarts_its_growth)
{
    stage s({600, 120});
    auto *slider = mouse_range_slider(s);
    slider->set_count(1);
    slider->set_stage_value(0, 8000);
    Handle *handle = slider->handle(0);
    auto *growth = handle->findChild<QVariantAnimation *>();
    ASSERT_NE(growth, nullptr);
    const QPoint centre = slider->handle_center(8000);
    kit_test::move_pointer(slider, centre);
    ASSERT_TRUE(rig::wait_until([&] { return handle->size == 24 && growth->state() == QAbstractAnimation::Stopped; }));
    kit_test::move_pointer(slider, centre + QPoint(1, 0));
    EXPECT_EQ(growth->state(), QAbstractAnimation::Running) << "the move runs the growth again from the current size";
    EXPECT_EQ(growth->startValue().toInt(), 24);
}

TEST(gradient_slider, set_value_snaps_and_clamps)
{
    zorvik_slider_c slider;
    slider.setStep(0.01);
    slider.setValue(5.004);
    EXPECT_DOUBLE_EQ(slider.value(), 5.0);
    slider.setValue(0.29);
    EXPECT_DOUBLE_EQ(slider.value(), 0.29);
    slider.setStep(1);
    slider.setValue(2.5);
    EXPECT_DOUBLE_EQ(slider.value(), 2);
    slider.setValue(2.51);
    EXPECT_DOUBLE_EQ(slider.value(), 3);
    slider.setValue(500);
    EXPECT_DOUBLE_EQ(slider.value(), 99);
    slider.setStep(0);
    slider.setValue(12.34);
    EXPECT_DOUBLE_EQ(slider.value(), 12.34);
}

TEST(gradient_slider, extra_limits_bound_values_and_push_each_other)
{
    zorvik_slider_c slider;
    slider.set_lower_limit(true, 20);
    slider.set_upper_limit(true, 60);
    slider.setValue(10);
    EXPECT_DOUBLE_EQ(slider.value(), 20);
    slider.setValue(80);
    EXPECT_DOUBLE_EQ(slider.value(), 60);
    slider.set_upper_limit(true, 10);
    slider.setValue(50);
    EXPECT_DOUBLE_EQ(slider.value(), 10) << "the new upper limit pushed the lower one down";
    slider.set_lower_limit(true, 70);
    slider.setValue(0);
    EXPECT_DOUBLE_EQ(slider.value(), 70) << "the new lower limit pushed the upper one up";
    slider.set_upper_limit(false, 0);
    slider.set_lower_limit(false, 0);
    slider.setValue(99);
    EXPECT_DOUBLE_EQ(slider.value(), 99);
}

TEST(gradient_slider, a_press_on_the_track_jumps_and_the_release_reports)
{
    stage s({400, 200});
    auto *slider = s.add<zorvik_slider_c>({20, 100, 224, 25});
    slider->setMaximum(100);
    QSignalSpy current(slider, &zorvik_slider_c::currentValue);
    QSignalSpy changed(slider, &zorvik_slider_c::valueChanged);
    QTest::mousePress(slider, Qt::LeftButton, {}, {112, 12});
    ASSERT_EQ(current.count(), 1);
    EXPECT_DOUBLE_EQ(slider->value(), 50);
    EXPECT_TRUE(rig::wait_until([&] { return slider->hint()->isVisible(); }));
    EXPECT_EQ(slider->hint()->text(), QStringLiteral("50"));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {112, 12});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 50);
    QTest::mousePress(slider, Qt::LeftButton, {}, {112, 12});
    EXPECT_EQ(current.count(), 1) << "pressing on the current value changes nothing";
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {112, 12});
    ASSERT_TRUE(rig::wait_until([&] { return slider->hint()->isVisible(); }));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(slider, &deactivate);
    EXPECT_TRUE(rig::wait_until([&] { return !slider->hint()->isVisible(); })) << "losing activation fades the hint";
}

TEST(slider_hint, the_bubble_has_a_border_in_the_text_colour)
{
    SliderHint hint;
    hint.resize(80, 44);
    hint.set_text(QStringLiteral("5"));
    hint.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hint));
    hint.animationValueChanged(1.0);
    const QImage image = kit_test::logical_grab(hint.findChild<QWidget *>());
    const QColor edge = image.pixelColor(0, image.height() / 2);
    const QColor inside = image.pixelColor(4, image.height() / 2);
    EXPECT_GT(edge.red(), inside.red() + 40)
        << "the edge " << edge.name().toStdString() << " inside " << inside.name().toStdString();
}

TEST(equaliser_slider, defaults_and_the_double_click_back_to_the_start)
{
    stage s({200, 300});
    auto *eq = s.add<eq_slider_c>({20, 20, 25, 224});
    EXPECT_TRUE(eq->vertical());
    EXPECT_EQ(eq->width(), 25);
    EXPECT_DOUBLE_EQ(eq->minimum(), -99);
    EXPECT_DOUBLE_EQ(eq->maximum(), 99);
    EXPECT_GT(eq->handle_centre().y(), 100);
    eq->setValue(-99);
    EXPECT_EQ(eq->handle_centre().y(), 224 - 12) << "the minimum is at the bottom";
    eq->setValue(40);
    QSignalSpy current(eq, &eq_slider_c::currentValue);
    QSignalSpy hint(eq, &eq_slider_c::hintValue);
    QSignalSpy changed(eq, &eq_slider_c::valueChanged);
    const QPoint handle = eq->handle_centre();
    kit_test::hover(eq, handle);
    QTest::mouseDClick(eq, Qt::LeftButton, {}, handle);
    EXPECT_DOUBLE_EQ(eq->value(), 0);
    QTest::mouseRelease(eq, Qt::LeftButton, {}, handle);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_DOUBLE_EQ(changed.last().at(0).toDouble(), 0);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_DOUBLE_EQ(current.first().at(0).toDouble(), 40) << "signals carry property units";
    for (const auto &values : hint)
        EXPECT_LE(std::abs(values.at(0).toDouble()), 99);

    // A press on the track takes the value there; signals and hint carry it as the property does.
    current.clear();
    hint.clear();
    const QPoint low(eq->handle_centre().x(), eq->height() - 20);
    QTest::mousePress(eq, Qt::LeftButton, {}, low);
    QTest::mouseRelease(eq, Qt::LeftButton, {}, low);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_LT(eq->value(), -50);
    EXPECT_DOUBLE_EQ(current.last().at(0).toDouble(), eq->value());
    ASSERT_FALSE(hint.isEmpty());
    EXPECT_DOUBLE_EQ(hint.last().at(0).toDouble(), eq->value());
}

TEST(equaliser_slider, the_ramp_keeps_its_stops_and_orientation_fixes_its_thickness)
{
    eq_slider_c eq;
    const QGradientStops stops = eq.gradient_stops();
    ASSERT_EQ(stops.size(), 16);
    EXPECT_EQ(stops.first().second, QColor(0x75, 0x38, 0xFF));
    EXPECT_DOUBLE_EQ(stops.at(1).first, 0.01031);
    EXPECT_EQ(stops.last().second, QColor(0xFA, 0x42, 0x8F));
    eq.set_vertical(false);
    EXPECT_EQ(eq.height(), 25);
    eq.setStep(0);
    eq.setValue(3.33);
    EXPECT_DOUBLE_EQ(eq.value(), 3.33);
}

TEST(equaliser_slider, a_press_at_the_top_end_stays_at_the_maximum_when_the_step_overshoots_it)
{
    stage s({200, 300});
    auto *eq = s.add<eq_slider_c>({20, 20, 25, 224});
    // Counted from -99 in steps of 8, the nearest step to 99 is 101.
    eq->setStep(8);
    QTest::mousePress(eq, Qt::LeftButton, {}, {eq->handle_centre().x(), 0});
    QTest::mouseRelease(eq, Qt::LeftButton, {}, {eq->handle_centre().x(), 0});
    EXPECT_DOUBLE_EQ(eq->value(), 99);
}

TEST(solid_colour_slider, without_a_span_or_a_range_it_stays_put)
{
    stage s({400, 100});
    auto *narrow = s.add<solid_color_slider_c>({10, 10, 20, 24});
    narrow->set_value(40);
    QSignalSpy changing(narrow, &solid_color_slider_c::slider_value_changing);
    QTest::mousePress(narrow, Qt::LeftButton, {}, {10, 12});
    QTest::mouseRelease(narrow, Qt::LeftButton, {}, {10, 12});
    EXPECT_TRUE(changing.isEmpty()) << "a slider too narrow for its track takes no value";
    EXPECT_DOUBLE_EQ(narrow->value(), 40);

    auto *flat = s.add<solid_color_slider_c>({10, 40, 228, 24});
    flat->set_min_value(50);
    flat->set_max_value(50);
    flat->set_value(50);
    EXPECT_DOUBLE_EQ(flat->picker_rect().center().x(), 14) << "an empty range puts the picker at the start";
}

TEST(solid_colour_slider, follows_the_pointer_from_its_minimum)
{
    stage s({400, 100});
    auto *slider = s.add<solid_color_slider_c>({10, 10, 228, 24});
    QSignalSpy changing(slider, &solid_color_slider_c::slider_value_changing);
    QSignalSpy changed(slider, &solid_color_slider_c::slider_value_changed);
    QTest::mousePress(slider, Qt::LeftButton, {}, {114, 12});
    ASSERT_EQ(changing.count(), 1);
    EXPECT_DOUBLE_EQ(slider->value(), 127.5);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {114, 12});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 127.5);
    QTest::mousePress(slider, Qt::LeftButton, {}, {300, 12});
    EXPECT_DOUBLE_EQ(slider->value(), 255);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {300, 12});

    slider->set_min_value(10);
    slider->set_max_value(20);
    QTest::mousePress(slider, Qt::LeftButton, {}, {0, 12});
    EXPECT_DOUBLE_EQ(slider->value(), 10);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {0, 12});
    slider->set_value(50);
    EXPECT_DOUBLE_EQ(slider->picker_rect().center().x(), 14 + 200);
}

TEST(solid_colour_slider, its_bar_lies_on_whole_pixels_at_an_odd_height)
{
    stage s({400, 100});
    auto *slider = s.add<solid_color_slider_c>({10, 10, 228, 25});
    const QImage shot = kit_test::rendered(slider);
    // (25 - 12) / 2 is 6: rows 6 to 17 are the bar's whole, rows 5 and 18 none of it.
    for (const auto &[row, alpha] : {std::pair{5, 0}, {6, 255}, {17, 255}, {18, 0}})
        EXPECT_EQ(shot.pixelColor(100, row).alpha(), alpha) << "row " << row;
}
