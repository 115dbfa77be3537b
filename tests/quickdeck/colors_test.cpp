// The saved colours and their file, the saved-colour list, the colour picker and the general
// light editor, each on its own under a host whose message centre delivers from the event loop.
#include "quickdeck/colors/saved_color.h"
#include "quickdeck/colors/saved_colors_file.h"
#include "quickdeck/colors/solid_color_list_panel.h"
#include "quickdeck/colors/solid_color_panel.h"
#include "quickdeck/editors/qdf_general_edit_fm.h"
#include "quickdeck_host.h"
#include "rig/page_keys.h"
#include "rig/wait.h"
#include "shared/message_ids.h"
#include "shared/settings_file.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/sliders/solid_color_slider.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QList<saved_color_value> colors_of(int n, int brightness = 255)
{
    QList<saved_color_value> list;
    for (int i = 0; i < n; ++i)
        list.append({QColor::fromHsv(i * 10, 200, 200), brightness});
    return list;
}

class colors : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(saved_colors_path()); }
    void TearDown() override { QFile::remove(saved_colors_path()); }

    quickdeck_host host;
};

TEST_F(colors, the_file_gives_the_palette_unless_it_holds_its_fourteen_places)
{
    solid_color_list_panel_c fresh(nullptr);
    ASSERT_EQ(fresh.saved().size(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(fresh.saved().at(i)->color(), default_saved_palette()[i]);
        EXPECT_EQ(fresh.saved().at(i)->color().spec(), QColor::Hsv);
        EXPECT_EQ(fresh.saved().at(i)->brightness(), 255);
    }
    EXPECT_EQ(fresh.saved().at(12)->color(), fresh.saved().at(13)->color());
    EXPECT_EQ(fresh.saved().at(0)->color(), QColor(236, 0, 71).toHsv());

    write_saved_colors(saved_colors_path(), colors_of(15, 90));
    solid_color_list_panel_c fifteen(nullptr);
    ASSERT_EQ(fifteen.saved().size(), 15);
    EXPECT_EQ(fifteen.saved().at(14)->color(), QColor::fromHsv(140, 200, 200));
    EXPECT_EQ(fifteen.saved().at(14)->brightness(), 90);

    write_saved_colors(saved_colors_path(), colors_of(13));
    solid_color_list_panel_c thirteen(nullptr);
    ASSERT_EQ(thirteen.saved().size(), 14);
    EXPECT_EQ(thirteen.saved().at(0)->color(), default_saved_palette()[0]);
}

TEST_F(colors, the_file_holds_two_data_stream_lists_and_reads_a_short_or_broken_one_safely)
{
    write_saved_colors(saved_colors_path(), colors_of(15, 77));
    const settings_file file(saved_colors_path());
    const QByteArray stored = file.value({}, QStringLiteral("SolidColors")).toByteArray();
    QDataStream stream(stored);
    stream.setVersion(QDataStream::Qt_5_4);
    qint32 count = 0;
    QColor first;
    stream >> count >> first;
    EXPECT_EQ(count, 15);
    EXPECT_EQ(first, QColor::fromHsv(0, 200, 200));
    EXPECT_EQ(stored.size(), 4 + 15 * 11);
    EXPECT_EQ(file.value({}, QStringLiteral("SolidColorsBrightness")).toByteArray().size(), 4 + 15 * 4);

    // A brightness list shorter than the colours, and one value out of range.
    write_settings_u32_list(saved_colors_path(), QStringLiteral("SolidColorsBrightness"), {100, 999, quint32(-5)},
                            true);
    const QList<saved_color_value> read = read_saved_colors(saved_colors_path());
    ASSERT_EQ(read.size(), 15);
    EXPECT_EQ(read[0].brightness, 100);
    EXPECT_EQ(read[1].brightness, 255);
    EXPECT_EQ(read[2].brightness, 0);
    EXPECT_EQ(read[3].brightness, 255);
    EXPECT_EQ(read[14].brightness, 255);

    // A colour list that claims more than it holds is no list.
    QByteArray cut = stored.left(4 + 3 * 11 + 5);
    settings_file(saved_colors_path()).set_value({}, QStringLiteral("SolidColors"), cut);
    QList<QColor> colours;
    EXPECT_TRUE(read_settings_color_list(saved_colors_path(), QStringLiteral("SolidColors"), colours));
    EXPECT_TRUE(colours.isEmpty());
    QFile::remove(saved_colors_path());
    EXPECT_FALSE(read_settings_color_list(saved_colors_path(), QStringLiteral("SolidColors"), colours));
}

TEST_F(colors, a_swatch_draws_its_brightness_as_alpha_and_a_quarter_of_it_when_disabled)
{
    QWidget view;
    saved_color_c swatch(&view);
    swatch.set_color(QColor(255, 0, 0));
    swatch.set_brightness(128);
    swatch.set_center(20, 20);
    for (auto [factor, alpha] : {std::pair{1.0, 128}, std::pair{0.25, 32}}) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        swatch.paint(painter, factor);
        painter.end();
        EXPECT_EQ(image.pixelColor(20, 20).alpha(), alpha);
        EXPECT_EQ(image.pixelColor(20, 20).red(), 255);
    }
}

class list_owner final : public solid_color_list_panel_owner_i {
public:
    void color_selected(const QColor &color) override { selected.append(color); }
    void open_color_panel() override { ++opened; }
    QList<QColor> selected;
    int opened = 0;
};

TEST_F(colors, the_list_lays_out_seven_to_a_row_and_hands_a_clicked_swatch_with_its_brightness)
{
    QList<saved_color_value> saved = colors_of(14);
    saved[3].brightness = 100;
    write_saved_colors(saved_colors_path(), saved);
    list_owner owner;
    solid_color_list_panel_c list(&owner);
    list.resize(385, 200);
    list.show();
    EXPECT_EQ(list.saved().at(0)->center(), QPoint(102, 24));
    EXPECT_EQ(list.saved().at(13)->center(), QPoint(306, 60));
    EXPECT_EQ(list.add_button()->geometry().center() + QPoint(1, 1), QPoint(102, 96));
    EXPECT_EQ(list.minimumHeight(), 104);

    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(119, 24)); // between two swatches
    EXPECT_TRUE(owner.selected.isEmpty());
    QTest::mouseClick(&list, Qt::LeftButton, {}, list.saved().at(3)->center());
    ASSERT_EQ(owner.selected.size(), 1);
    EXPECT_EQ(owner.selected[0].alpha(), 100);
    EXPECT_EQ(owner.selected[0].rgb(), saved[3].color.toRgb().rgb());
    EXPECT_EQ(list.current_color(), owner.selected[0]);
    list.add_button()->click();
    EXPECT_EQ(owner.opened, 1);
}

class picker_owner final : public solid_color_panel_owner_i {
public:
    void color_changed(QColor color) override { colors.append(color); }
    QList<QColor> colors;
};

class picker : public colors {
protected:
    void SetUp() override
    {
        colors::SetUp();
        panel = std::make_unique<solid_color_panel_c>(&owner);
        panel->resize(336, 520);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    template <class W = QWidget>
    W *child(const char *name) const
    {
        return panel->findChild<W *>(QLatin1String(name));
    }
    QPoint swatch(int i) const { return panel->saved().at(i)->center(); }
    void click_swatch(int i) { QTest::mouseClick(panel->swatch_area(), Qt::LeftButton, {}, swatch(i)); }
    /// Runs the menu action `name` of swatch `i`.
    void menu_action(int i, const char *name)
    {
        panel->open_context_menu(i);
        for (QAction *action : panel->context_menu()->actions())
            if (action->objectName() == QLatin1String(name))
                action->trigger();
        panel->context_menu()->hide();
    }

    picker_owner owner;
    std::unique_ptr<solid_color_panel_c> panel;
};

TEST_F(picker, typed_values_set_the_colour_and_reach_the_owner_once)
{
    EXPECT_TRUE(owner.colors.isEmpty()) << "nothing at construction";
    EXPECT_EQ(child<QSpinBox>("sb_r")->value(), 84);
    auto *hex = child<QSpinBox>("sb_color_hex");
    hex->setFocus();
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("00FF00"));
    EXPECT_TRUE(owner.colors.isEmpty()) << "a value counts once it is committed";
    QTest::keyClick(hex, Qt::Key_Return);
    ASSERT_EQ(owner.colors.size(), 1);
    EXPECT_EQ(owner.colors[0], QColor(0, 255, 0, 255));
    EXPECT_EQ(child<QSpinBox>("sb_r")->value(), 0);
    EXPECT_EQ(child<QSpinBox>("sb_g")->value(), 255);
    EXPECT_EQ(child<QSpinBox>("sb_b")->value(), 0);
    EXPECT_NEAR(panel->hue(), 1.0 / 3, 1e-3);

    auto *blue = child<QSpinBox>("sb_b");
    blue->setValue(128);
    ASSERT_EQ(owner.colors.size(), 2);
    EXPECT_EQ(owner.colors[1], QColor(0, 255, 128));
    EXPECT_EQ(hex->value(), 0x00FF80);
}

TEST_F(picker, ctrl_tab_in_a_value_box_keeps_the_entry_that_the_drop_down_names)
{
    auto *type = child<QComboBox>("cb_value_type");
    auto *pages = child<QStackedWidget>("tabWidget");
    for (const auto &[index, box] : {std::pair{0, "sb_color_hex"}, std::pair{1, "sb_g"}}) {
        type->setCurrentIndex(index);
        child<QWidget>(box)->setFocus();
        rig::expect_ctrl_tab_turns_no_page(pages, child<QWidget>(box));
        EXPECT_TRUE(pages->currentWidget()->isAncestorOf(child<QWidget>(box))) << box;
    }
    EXPECT_TRUE(owner.colors.isEmpty());
}

TEST_F(picker, the_bars_pick_whole_degrees_and_brightness_down_to_zero)
{
    QWidget *hue = child("wg_hue_slider");
    QTest::mousePress(hue, Qt::LeftButton, {}, QPoint(hue->width() - 1, hue->height() / 2));
    QTest::mouseRelease(hue, Qt::LeftButton, {}, QPoint(hue->width() - 1, hue->height() / 2));
    EXPECT_DOUBLE_EQ(panel->hue(), 1.0);
    const int middle = 10 + (hue->width() - 20) / 3;
    QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(middle, hue->height() / 2));
    EXPECT_DOUBLE_EQ(panel->hue() * 360, std::round(panel->hue() * 360));

    QWidget *brightness = child("wg_brightness_slider");
    QTest::mouseClick(brightness, Qt::LeftButton, {}, QPoint(0, brightness->height() / 2));
    EXPECT_EQ(panel->brightness(), 0);
    ASSERT_FALSE(owner.colors.isEmpty());
    EXPECT_EQ(owner.colors.last().alpha(), 0);
}

TEST_F(picker, a_selected_swatch_shows_its_light_until_the_colour_moves)
{
    QList<saved_color_value> saved = colors_of(14);
    saved[2] = {QColor(10, 200, 30).toHsv(), 100};
    write_saved_colors(saved_colors_path(), saved);
    panel = std::make_unique<solid_color_panel_c>(&owner);
    panel->show();
    click_swatch(2);
    EXPECT_TRUE(panel->saved().at(2)->selected());
    EXPECT_EQ(panel->brightness(), 100);
    EXPECT_EQ(child<QSpinBox>("sb_g")->value(), 200);
    ASSERT_EQ(owner.colors.size(), 1);
    EXPECT_EQ(owner.colors[0], QColor(10, 200, 30, 100));

    click_swatch(5);
    EXPECT_FALSE(panel->saved().at(2)->selected()) << "one selection at a time";
    EXPECT_TRUE(panel->saved().at(5)->selected());
    QTest::mouseClick(child("wg_canvas"), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_FALSE(panel->saved().at(5)->selected());
}

TEST_F(picker, the_menu_offers_reset_for_the_palette_places_and_delete_for_the_others)
{
    child<QAbstractButton>("btn_add_color")->click();
    ASSERT_EQ(panel->saved().size(), 15);
    auto offered = [&](int i) {
        panel->open_context_menu(i);
        QStringList names;
        for (QAction *action : panel->context_menu()->actions()) {
            EXPECT_EQ(action->property("ColorIndex").toInt(), i);
            names.append(action->objectName());
        }
        panel->context_menu()->hide();
        return names;
    };
    EXPECT_EQ(offered(13), QStringList({"reset", "duplicate"}));
    EXPECT_EQ(offered(14), QStringList({"duplicate", "delete"}));

    panel->saved().at(0)->set_color(QColor(1, 2, 3));
    menu_action(0, "reset");
    EXPECT_EQ(panel->saved().at(0)->color(), default_saved_palette()[0]);
    menu_action(3, "duplicate");
    ASSERT_EQ(panel->saved().size(), 16);
    EXPECT_EQ(panel->saved().at(15)->color(), panel->saved().at(3)->color());
    menu_action(14, "delete");
    menu_action(14, "delete");
    EXPECT_EQ(panel->saved().size(), 14) << "down to the palette's places";
}

TEST_F(picker, changes_within_a_second_save_once_and_the_other_views_reload)
{
    solid_color_list_panel_c list(nullptr);
    picker_owner other_owner;
    solid_color_panel_c other(&other_owner);
    child<QAbstractButton>("btn_add_color")->click();
    child<QAbstractButton>("btn_add_color")->click();
    menu_action(15, "delete");
    EXPECT_TRUE(panel->save_timer()->isActive());
    ASSERT_TRUE(rig::wait_until([&] { return host.posts(MSG_SOLID_COLORS_CHANGED) == 1; }));
    EXPECT_EQ(read_saved_colors(saved_colors_path()).size(), 15);
    ASSERT_TRUE(rig::wait_until([&] { return list.saved().size() == 15 && other.saved().size() == 15; }));
    EXPECT_EQ(host.posts(MSG_SOLID_COLORS_CHANGED), 1);

    // The saving picker keeps its own swatches and their selection.
    click_swatch(14);
    saved_color_c *kept = panel->saved().at(14);
    other.findChild<QAbstractButton *>(QStringLiteral("btn_add_color"))->click();
    other.save_timer()->stop();
    other.save_colors_timer_triggered();
    ASSERT_TRUE(rig::wait_until([&] { return list.saved().size() == 16; }));
    EXPECT_EQ(panel->saved().size(), 16);
    EXPECT_NE(panel->saved().at(14), kept) << "another picker's save reloads this one";
    EXPECT_EQ(other.saved().size(), 16);
}

TEST_F(picker, a_read_only_file_becomes_writable_and_a_change_just_before_closing_is_kept)
{
    write_saved_colors(saved_colors_path(), colors_of(14));
    QFile::setPermissions(saved_colors_path(), QFile::ReadUser);
    child<QAbstractButton>("btn_add_color")->click();
    ASSERT_TRUE(panel->save_timer()->isActive());
    panel.reset();
    EXPECT_TRUE(QFile::permissions(saved_colors_path()) & QFile::WriteUser);
    EXPECT_EQ(read_saved_colors(saved_colors_path()).size(), 15);
}

TEST_F(picker, closing_while_its_menu_is_open_is_safe)
{
    panel->open_context_menu(2);
    QPointer<zorvik_context_menu_c> menu = panel->context_menu();
    ASSERT_TRUE(rig::wait_until([&] { return menu->isVisible(); }));
    panel.reset();
    EXPECT_TRUE(menu.isNull());
    QCoreApplication::processEvents();
}

class general_owner final : public qdf_general_edit_owner_i {
public:
    void open_color_panel() override { calls << QStringLiteral("open"); }
    void color_changed(QColor c) override { calls << QStringLiteral("color %1 %2").arg(c.name()).arg(c.alpha()); }
    void brightness_changed(int v) override { calls << QStringLiteral("brightness %1").arg(v); }
    void speed_changed(int v) override { calls << QStringLiteral("speed %1").arg(v); }
    void effect_changed(int v) override { calls << QStringLiteral("effect %1").arg(v); }
    void display_option_changed(int v) override { calls << QStringLiteral("option %1").arg(v); }
    QStringList calls;
};

class general : public colors {
protected:
    void SetUp() override
    {
        colors::SetUp();
        form = std::make_unique<qdf_general_edit_fm_c>(&owner);
        form->resize(352, 700);
    }
    template <class W = QWidget>
    W *child(const char *name) const
    {
        return form->findChild<W *>(QLatin1String(name));
    }
    bool enabled(const char *name) const { return child(name)->isEnabled(); }
    /// The groups whose header and container are both enabled.
    QStringList enabled_groups() const
    {
        const std::pair<const char *, const char *> groups[] = {{"wg_color_settings", "wg_color_container"},
                                                                {"wg_effect_settings", "wg_effect_container"},
                                                                {"wg_brightness", "wg_brightness_container"},
                                                                {"wg_speed", "wg_speed_container"}};
        QStringList on;
        for (auto [head, container] : groups)
            if (enabled(head) && enabled(container))
                on << QString::fromLatin1(container);
        return on;
    }

    general_owner owner;
    std::unique_ptr<qdf_general_edit_fm_c> form;
};

TEST_F(general, setters_show_values_without_calling_the_owner)
{
    form->show();
    form->set_effect(2);
    form->set_display_option(1);
    form->set_brightness(30);
    form->set_speed(4);
    form->set_color(QColor(1, 2, 3, 40));
    EXPECT_TRUE(owner.calls.isEmpty()) << owner.calls.join(", ").toStdString();
    EXPECT_TRUE(child<QAbstractButton>("btn_blinking")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("btn_follow_led_1")->isChecked());
    EXPECT_EQ(child<solid_color_slider_c>("slider_brightness")->value(), 30);
    EXPECT_EQ(child<solid_color_slider_c>("slider_speed")->value(), 4);
    EXPECT_EQ(form->color_list()->current_color(), QColor(1, 2, 3, 40));

    form->set_effect(4);
    EXPECT_TRUE(child<QAbstractButton>("btn_blinking")->isChecked()) << "an unknown effect changes nothing";
    EXPECT_EQ(child<QAbstractButton>("btn_breathing")->property("Effect").toInt(), 3);
    EXPECT_EQ(child<QAbstractButton>("btn_no_light_effect")->property("Option").toInt(), 2);
}

TEST_F(general, the_display_option_and_the_flags_decide_what_can_be_edited)
{
    const QStringList all = {"wg_color_container", "wg_effect_container", "wg_brightness_container",
                             "wg_speed_container"};
    form->set_display_option(0);
    EXPECT_EQ(enabled_groups(), all);
    for (int option : {1, 2}) {
        form->set_display_option(option);
        EXPECT_TRUE(enabled_groups().isEmpty()) << option;
    }
    form->set_effect_enabled(false);
    form->set_display_option(0);
    EXPECT_EQ(enabled_groups(), QStringList({"wg_color_container", "wg_brightness_container", "wg_speed_container"}));
    form->set_display_option(5);
    EXPECT_TRUE(enabled_groups().isEmpty());
    for (const char *name : {"btn_always_light_up", "btn_follow_led_1", "btn_no_light_effect"})
        EXPECT_FALSE(child<QAbstractButton>(name)->isChecked()) << name;
    EXPECT_TRUE(enabled("wg_led2_option_container"));
    EXPECT_TRUE(enabled("wg_key_container"));
}

TEST_F(general, the_users_edits_reach_the_owner_only_while_shown)
{
    child<QAbstractButton>("btn_breathing")->click();
    EXPECT_TRUE(owner.calls.isEmpty()) << "hidden";
    form->show();
    child<QAbstractButton>("btn_blinking")->click();
    child<QAbstractButton>("btn_no_light_effect")->click();
    EXPECT_EQ(owner.calls, QStringList({"effect 2", "option 2"}));
    EXPECT_FALSE(enabled("wg_color_container"));
    owner.calls.clear();
    child<QAbstractButton>("btn_always_light_up")->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    for (auto [name, x_end, expected] :
         {std::tuple{"slider_speed", 0, "speed 0"}, std::tuple{"slider_brightness", 1, "brightness 255"}}) {
        auto *slider = child<solid_color_slider_c>(name);
        const QPoint at(x_end ? slider->width() - 1 : 0, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        EXPECT_EQ(owner.calls.last(), QString::fromLatin1(expected));
    }
    owner.calls.clear();
    solid_color_list_panel_c *list = form->color_list();
    QTest::mouseClick(list, Qt::LeftButton, {}, list->saved().at(0)->center());
    list->add_button()->click();
    EXPECT_EQ(owner.calls, QStringList({"color #ec0047 255", "open"}));
}

} // namespace
