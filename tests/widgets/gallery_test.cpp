// The gallery driven by real mouse and key events; its screenshots show the look of the product.
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "widget_test_kit.h"
#include "widgets/fake_kernel.h"
#include "widgets/gallery/widget_gallery.h"

#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/buttons/zorvik_rotation_button.h"
#include "widgets/gamepad/gamepad_stick_test_panel.h"
#include "widgets/gamepad/gamepad_trigger_test_panel.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/sliders/SliderHint.h"
#include "widgets/sliders/zorvik_dpislider.h"
#include "widgets/sliders/zorvik_slider.h"
#include "widgets/tabs/zorvik_text_tab.h"
#include "widgets/toggles/zorvik_switch_box.h"
#include "widgets/tooltips/medium_tooltip.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class gallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { widget_gallery_c::apply_suite_look(); }

    void SetUp() override
    {
        kernel.install();
        window = std::make_unique<widget_gallery_c>();
        window->resize(1320, 940);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <class W>
    W *find(const char *name)
    {
        auto *widget = window->findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void shot(const QString &name, QWidget *widget = nullptr)
    {
        rig::save_screenshot(widget ? widget : window.get(), name);
    }

    fake_kernel_c kernel;
    std::unique_ptr<widget_gallery_c> window;
};

TEST_F(gallery, shows_every_widget_at_rest)
{
    shot(QStringLiteral("gallery"));
    shot(QStringLiteral("gallery_full"), window->body());
}

TEST_F(gallery, its_pictures_are_as_sharp_as_the_screen)
{
    // At twice the scale a picture of ratio 1 is blown up, softer than the suite's own.
    auto *fade = find<zorvik_fade_button_c>("btn_fade");
    auto *rotation = find<zorvik_rotation_button_c>("btn_rotation");
    auto *minimise = find<zorvik_colorize_button_c>("btn_minimise");
    auto *close = find<zorvik_colorize_button_c>("btn_close");
    auto *home = find<zorvik_colorize_button_c>("btn_colorize");
    ASSERT_TRUE(fade && rotation && minimise && close && home);
    const std::pair<const char *, QPixmap> pictures[] = {
        {"fade, normal", fade->normal_pixmap()},
        {"fade, hover", fade->hover_pixmap()},
        {"fade, press", fade->press_pixmap()},
        {"rotation", rotation->pixmap()},
        {"minimise", minimise->pixmap()},
        {"close", close->pixmap()},
        {"colorize", home->pixmap()},
    };
    for (const auto &[name, picture] : pictures) {
        EXPECT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.devicePixelRatio(), window->devicePixelRatio()) << name;
    }
}

TEST_F(gallery, pointer_and_keys_drive_the_widgets)
{
    auto *outline = find<zorvik_button_c>("btn_outline");
    kit_test::move_pointer(window.get(), QPoint(1, 1));
    kit_test::move_pointer(outline, QPoint(30, 20));
    ASSERT_TRUE(rig::wait_until([&] { return outline->current_outline_color() == outline->hover_color(); }));
    auto *toggle = find<zorvik_switch_box_c>("sw_off");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(toggle->is_checked());
    auto *tabs = find<zorvik_text_tab_c>("tab_texts");
    kit_test::move_pointer(tabs, tabs->tab_rect(2).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tab_rect(2).center());
    EXPECT_EQ(tabs->current_tab(), 2);
    auto *slider = find<zorvik_slider_c>("slider_value");
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, 12));
    EXPECT_TRUE(rig::wait_until([&] { return slider->hint()->isVisible(); }));
    auto *dpi = find<zorvik_dpislider_c>("slider_dpi");
    QTest::mousePress(dpi, Qt::LeftButton, {}, dpi->handle_center(1600));
    QTest::mouseRelease(dpi, Qt::LeftButton, {}, dpi->handle_center(1600));
    rig::wait_until([&] { return !dpi->dragging(); });
    shot(QStringLiteral("gallery_in_use"), window->body());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, 12));
}

TEST_F(gallery, popups_look_dark)
{
    auto *combo = find<zorvik_combobox_c>("combo_language");
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(20, 18));
    ASSERT_TRUE(rig::wait_until([&] { return combo->view()->window()->isVisible(); }));
    QTest::keyClick(combo->view(), Qt::Key_Down);
    shot(QStringLiteral("gallery_combo_popup"), combo->view()->window());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    ASSERT_TRUE(rig::wait_until([&] { return !combo->popup_open(); }));

    auto *menu = find<QMenu>("menu_macro");
    QTest::mouseClick(find<QWidget>("btn_menu"), Qt::LeftButton, {}, QPoint(20, 18));
    ASSERT_TRUE(rig::wait_until([&] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_Down);
    shot(QStringLiteral("gallery_menu"), menu);
    QTest::keyClick(menu, Qt::Key_Escape);

    auto *medium = find<medium_tooltip_c>("tip_medium");
    kit_test::hover(find<QWidget>("btn_medium_tip"), QPoint(20, 18));
    ASSERT_TRUE(rig::wait_until([&] { return medium->isVisible(); }));
    shot(QStringLiteral("gallery_medium_tooltip"), medium);
    auto *mini = find<mini_tooltip_c>("tip_mini");
    kit_test::hover(find<QWidget>("btn_mini_tip"), QPoint(20, 18));
    ASSERT_TRUE(rig::wait_until([&] { return mini->isVisible() && !medium->isVisible(); }));
    shot(QStringLiteral("gallery_mini_tooltip"), mini);
    auto *custom = find<QWidget>("tip_custom");
    kit_test::hover(find<QWidget>("btn_custom_tip"), QPoint(20, 18));
    ASSERT_TRUE(rig::wait_until([&] { return custom->isVisible() && !mini->isVisible(); }));
    shot(QStringLiteral("gallery_custom_tooltip"), custom);
    auto *image = find<QWidget>("tip_image");
    kit_test::hover(find<QWidget>("btn_image_tip"), QPoint(20, 18));
    ASSERT_TRUE(rig::wait_until([&] { return image->isVisible() && !custom->isVisible(); }));
    shot(QStringLiteral("gallery_image_tooltip"), image);
}

TEST_F(gallery, a_full_stick_sweep_and_a_full_trigger_pull_finish)
{
    auto *sweep = find<gamepad_stick_test_panel_c>("pad_stick_test");
    auto *pull = find<gamepad_trigger_test_panel_c>("pad_trigger_test");
    QSignalSpy swept(sweep, &gamepad_stick_test_panel_c::boundary_process_finish);
    QSignalSpy pulled(pull, &gamepad_trigger_test_panel_c::boundary_process_finish);
    for (int degrees = 0; degrees <= 370; degrees += 4) {
        const double r = degrees * M_PI / 180;
        sweep->set_stick_position(QPoint(int(std::sin(r) * 32767), int(std::cos(r) * 32767)));
    }
    for (int value = 0; value <= 1023; value += 11)
        pull->set_trigger_value(value);
    pull->set_trigger_value(1023);
    EXPECT_EQ(swept.count(), 1);
    EXPECT_GE(pulled.count(), 1);
    sweep->set_stick_position(QPoint(23000, 23000));
    shot(QStringLiteral("gallery_gamepad_tests_done"), sweep->parentWidget());
}

TEST_F(gallery, a_language_change_reaches_every_open_form_once)
{
    const int before = window->retranslate_count();
    const int relayouts = window->relayout_count();
    kernel.registry()->set_language(11);
    EXPECT_EQ(window->retranslate_count(), before + 1);
    EXPECT_EQ(window->relayout_count(), relayouts + 1);
    EXPECT_EQ(find<QWidget>("btn_outline")->font().family(), QStringLiteral("Noto Sans JP"));
    EXPECT_EQ(find<medium_tooltip_c>("tip_medium")->listener_registry(), kernel.registry());
    kernel.registry()->set_language(0);
}

}
