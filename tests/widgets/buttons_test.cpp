#include "widget_test_kit.h"
#include "widgets/buttons/card_button.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/buttons/zorvik_retry_button.h"
#include "widgets/buttons/zorvik_rotation_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/sliders/SliderHint.h"

#include <QApplication>
#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <string>
#include <type_traits>
#include <utility>

using kit_test::stage;

namespace {

QPixmap square(QColor colour, int side = 16)
{
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

}

TEST(outlined_button, outline_follows_hover_and_press_flashes_the_fill)
{
    zorvik_button_c unsized;
    EXPECT_FALSE(unsized.current_outline_color().isValid());
    unsized.set_normal_color(QColor(1, 2, 3));
    EXPECT_EQ(unsized.current_outline_color(), QColor(1, 2, 3));

    stage s;
    auto *button = s.add<zorvik_button_c>({10, 10, 117, 40});
    EXPECT_EQ(button->current_outline_color(), button->normal_color());
    kit_test::hover(button, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return button->current_outline_color() == button->hover_color(); }));
    QTest::mousePress(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return button->press_alpha() == 25; }));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseRelease(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(rig::wait_until([&] { return button->press_alpha() == 0; }));
    kit_test::unhover(button);
    EXPECT_TRUE(rig::wait_until([&] { return button->current_outline_color() == button->normal_color(); }));
}

// The caption stands beside its icon: from icon width + gap for an icon at the left, up to
// width - 2 x gap - icon width for one at the right; the icon keeps its size at any scale factor.
TEST(solid_button, caption_starts_beside_the_icon_and_the_icon_keeps_its_size)
{
    for (const int style : {0, 1}) {
        zorvik_solid_button_c button;
        button.resize(200, 40);
        button.setAttribute(Qt::WA_TranslucentBackground);
        button.set_style(style);
        button.setIcon(QIcon(square(Qt::white)));
        button.setIconSize({16, 16});
        button.setText(QStringLiteral("WWW"));
        const QImage shot = kit_test::logical_grab(&button);
        const auto white = [&](int x) {
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixelColor(x, y).green() > 150)
                    return true;
            return false;
        };
        const int icon_left = style == 0 ? 16 : 200 - 16 - 16;
        EXPECT_TRUE(white(icon_left + 1) && white(icon_left + 14)) << style;
        if (style == 0) {
            EXPECT_FALSE(white(icon_left - 3)) << "the icon is 16 pixels wide";
            EXPECT_TRUE(white(33)) << "the caption starts at icon width + gap";
        } else {
            EXPECT_FALSE(white(icon_left + 18)) << "the icon is 16 pixels wide";
            EXPECT_TRUE(white(icon_left - 2)) << "the caption ends at width - gap - icon width";
        }
    }
}

TEST(solid_button, style_is_clamped_and_other_buttons_are_not_passed_on)
{
    stage s;
    auto *button = s.add<zorvik_solid_button_c>({10, 10, 120, 40});
    button->set_style(3);
    EXPECT_EQ(button->style_value(), 0);
    button->set_style(1);
    EXPECT_EQ(button->style_value(), 1);
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QTest::mousePress(button, Qt::RightButton, {}, {20, 20});
    EXPECT_EQ(pressed.count(), 0);
    QTest::mouseRelease(button, Qt::RightButton, {}, {20, 20});
    kit_test::hover(button, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return button->background_alpha() == 200; }));
    QTest::mousePress(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(rig::wait_until([&] { return button->background_alpha() == 255; }));
    QTest::mouseRelease(button, Qt::LeftButton, {}, {20, 20});
}

TEST(retry_button, lists_its_icon_colour_with_the_colours)
{
    const QMetaObject &meta = zorvik_retry_button_c::staticMetaObject;
    std::string own;
    for (int index = QPushButton::staticMetaObject.propertyCount(); index < meta.propertyCount(); ++index)
        own += std::string(own.empty() ? "" : " ") + meta.property(index).name();
    EXPECT_EQ(own, "DisabledColor NormalColor PressColor HoverColor TextColor DisabledIconColor style IconGap")
        << "each once, in this order";
}

TEST(retry_button, spins_and_straightens)
{
    zorvik_retry_button_c button;
    EXPECT_EQ(button.normal_color(), QColor(255, 255, 255, 60));
    button.set_spinning(true);
    EXPECT_TRUE(button.is_spinning());
    EXPECT_TRUE(rig::wait_until([&] { return button.icon_angle() > 0; }));
    button.set_spinning(false);
    EXPECT_FALSE(button.is_spinning());
    EXPECT_EQ(button.icon_angle(), 0);
}

TEST(colorize_button, hover_and_press_move_the_colours_and_fade_the_hint)
{
    zorvik_colorize_button_c plain;
    for (const auto &[given, stored] : {std::pair{-1, 0}, {3, 0}, {2, 2}}) {
        plain.set_icon_align_style(given);
        EXPECT_EQ(plain.icon_align_style(), stored);
    }
    plain.set_normal_color(QColor(9, 9, 9));
    EXPECT_EQ(plain.current_color(), QColor(9, 9, 9));

    stage s;
    auto *button = s.add<zorvik_colorize_button_c>({10, 10, 48, 48});
    button->set_pixmap(square(Qt::white));
    button->set_hover_background_color(QColor(255, 0, 0, 100));
    QSignalSpy hovered(button, &hinted_button_c::mouseHovered);
    kit_test::hover(button, {20, 20});
    EXPECT_EQ(hovered.count(), 1);
    EXPECT_TRUE(rig::wait_until([&] { return button->current_background() == QColor(255, 0, 0, 100); }));
    QTest::mousePress(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return button->current_color() == button->select_color(); }));
    QTest::mouseRelease(button, Qt::LeftButton, {}, {20, 20});
    QSignalSpy left(button, &hinted_button_c::mouseLeaved);
    kit_test::unhover(button);
    EXPECT_EQ(left.count(), 1);
    EXPECT_TRUE(rig::wait_until([&] { return button->current_color() == button->normal_color(); }));
}

TEST(scaled_button, grows_under_the_pointer_and_a_checked_one_keeps_its_select_colour)
{
    stage s;
    auto *button = s.add<zorvik_scaled_button_c>({10, 10, 40, 40});
    button->setIcon(QIcon(square(Qt::white, 24)));
    button->setIconSize({24, 24});
    button->set_scaled_rate(1.5);
    button->set_select_color(QColor(0, 255, 0));
    button->set_hint_text(QStringLiteral("Settings"));
    kit_test::hover(button, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return button->current_scale() == 1.5; }));
    EXPECT_TRUE(rig::wait_until([&] { return button->hint()->isVisible(); }));
    EXPECT_EQ(button->hint()->text(), QStringLiteral("Settings"));
    button->setCheckable(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(rig::wait_until([&] { return button->current_color() == QColor(0, 255, 0); }));
    kit_test::unhover(button);
    EXPECT_TRUE(rig::wait_until([&] { return button->current_scale() == 1.0; }));
    EXPECT_EQ(button->current_color(), QColor(0, 255, 0));
    EXPECT_TRUE(rig::wait_until([&] { return !button->hint()->isVisible(); }));
}

TEST(rotation_button, its_style_property_leaves_the_widget_style_alone)
{
    static_assert(std::is_same_v<decltype(std::declval<zorvik_rotation_button_c &>().style()), QStyle *>);
    zorvik_rotation_button_c button;
    button.setProperty("style", 2);
    EXPECT_EQ(button.style_value(), 2);
    EXPECT_EQ(button.style(), QApplication::style());
}

TEST(rotation_button, a_checkable_button_turns_only_with_its_state)
{
    stage s;
    auto *button = s.add<zorvik_rotation_button_c>({10, 10, 40, 40});
    button->set_pixmap(square(Qt::white));
    kit_test::hover(button, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return button->angle() == -90; }));
    QTest::mousePress(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return button->angle() == 180; }));
    QTest::mouseRelease(button, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(button->angle(), 180);
    kit_test::unhover(button);
    EXPECT_TRUE(rig::wait_until([&] { return button->angle() == 0; }));

    button->setCheckable(true);
    kit_test::hover(button, {20, 20});
    EXPECT_EQ(button->angle(), 0);
    button->setChecked(true);
    EXPECT_TRUE(rig::wait_until([&] { return button->angle() == 180; }));
    button->setChecked(false);
    EXPECT_TRUE(rig::wait_until([&] { return button->angle() == 0; }));
}

TEST(rotation_button, its_picture_sits_on_whole_pixels_with_halves_truncated)
{
    // An odd button or an odd picture: the half is truncated, so the picture's first column and row
    // are whole and sharp.
    struct placement {
        int side;    // of the button
        int picture; // of the picture
        int first;   // its first column and row
    };
    for (const placement &p : {placement{41, 10, 15}, placement{40, 11, 15}, placement{41, 11, 15}}) {
        SCOPED_TRACE(std::to_string(p.side) + " " + std::to_string(p.picture));
        zorvik_rotation_button_c button;
        button.resize(p.side, p.side);
        button.set_normal_color(Qt::white);
        button.set_pixmap(square(Qt::white, p.picture));
        const QImage shot = kit_test::rendered(&button);
        const int last = p.first + p.picture - 1;
        const int middle = p.side / 2;
        for (const auto &[at, alpha] :
             {std::pair{p.first - 1, 0}, std::pair{p.first, 255}, std::pair{last, 255}, std::pair{last + 1, 0}}) {
            EXPECT_EQ(shot.pixelColor(at, middle).alpha(), alpha) << "column " << at;
            EXPECT_EQ(shot.pixelColor(middle, at).alpha(), alpha) << "row " << at;
        }
    }
}

TEST(fade_button, fades_only_between_pictures_that_differ)
{
    stage s;
    auto *same = s.add<zorvik_fade_button_c>({10, 10, 40, 40});
    same->set_normal_pixmap(square(Qt::white));
    same->set_hover_pixmap(square(Qt::white));
    same->set_normal_color(Qt::white);
    kit_test::hover(same, {20, 20});
    EXPECT_EQ(same->hover_opacity(), 0);
    EXPECT_EQ(same->normal_opacity(), 1);

    auto *fading = s.add<zorvik_fade_button_c>({100, 10, 40, 40});
    fading->set_normal_pixmap(square(Qt::white));
    fading->set_hover_pixmap(square(Qt::white, 12));
    kit_test::hover(fading, {20, 20});
    EXPECT_TRUE(rig::wait_until([&] { return fading->hover_opacity() == 1 && fading->normal_opacity() == 0; }));
    kit_test::unhover(fading);
    EXPECT_TRUE(rig::wait_until([&] { return fading->hover_opacity() == 0 && fading->normal_opacity() == 1; }));
}

TEST(fade_button, a_picture_one_pixel_narrower_than_the_button_sits_in_its_middle)
{
    zorvik_fade_button_c button;
    button.resize(25, 25);
    button.set_normal_pixmap(square(Qt::white, 24));
    button.set_normal_color(Qt::white);
    QImage shot(button.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    button.render(&shot, {}, {}, QWidget::DrawChildren);
    // Half a pixel free on either side, as a painter puts a picture there.
    QImage half_way(button.size(), QImage::Format_ARGB32_Premultiplied);
    half_way.fill(Qt::transparent);
    QPainter painter(&half_way);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QPointF(0.5, 0.5), square(Qt::white, 24));
    painter.end();
    EXPECT_EQ(shot, half_way);
}

TEST(fade_button, without_pictures_says_so_in_red)
{
    zorvik_fade_button_c button;
    button.resize(80, 30);
    const QImage shot = button.grab().toImage();
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y)
        for (int x = 0; x < shot.width() && !red; ++x)
            red = shot.pixelColor(x, y).red() > 200 && shot.pixelColor(x, y).green() < 100;
    EXPECT_TRUE(red);
}

TEST(card_button, its_icon_is_centred_on_whole_pixels)
{
    // 38 pixels inside the rim less an 11 pixel icon leaves 27: 13 on the left, 14 on the right.
    card_button_c card;
    card.resize(40, 40);
    card.setIcon(QIcon(square(Qt::white, 11)));
    card.setIconSize({11, 11});
    const QImage shot = kit_test::rendered(&card);
    for (const auto &[at, white] :
         {std::pair{13, false}, std::pair{14, true}, std::pair{24, true}, std::pair{25, false}}) {
        EXPECT_EQ(shot.pixelColor(at, 20) == QColor(Qt::white), white) << "column " << at;
        EXPECT_EQ(shot.pixelColor(20, at) == QColor(Qt::white), white) << "row " << at;
    }
}

TEST(hinted_button, a_centred_icon_and_its_caption_stand_on_whole_pixels)
{
    struct probe : zorvik_scaled_button_c {
        using zorvik_scaled_button_c::place_icon_and_caption;
    };
    probe button;
    button.resize(41, 20);
    // No caption: 41 less a 10 pixel icon leaves 31, whose half is 15.
    EXPECT_EQ(button.place_icon_and_caption(0, 10, 0, true).icon_x, 15);
    // A caption 10.6 wide beside the icon: a block of 10 + 8 + 10, starting at 13 / 2.
    button.setText(QStringLiteral("caption"));
    const auto at = button.place_icon_and_caption(0, 10, 10.6, true);
    EXPECT_EQ(at.icon_x, 6);
    EXPECT_EQ(at.text_x, 24);
}

TEST(card_button, unchecking_under_the_pointer_keeps_the_rim_dark)
{
    stage s;
    auto *card = s.add<card_button_c>({10, 10, 120, 80});
    card->setCheckable(true);
    kit_test::hover(card, {30, 30});
    EXPECT_TRUE(rig::wait_until([&] { return card->hover_level() == 0.5; }));
    card->setChecked(true);
    EXPECT_TRUE(rig::wait_until([&] { return card->border_color().alpha() == 255; }));
    card->setChecked(false);
    EXPECT_TRUE(rig::wait_until([&] { return card->border_color().alpha() == 0; }));
    EXPECT_EQ(card->hover_level(), 0.5);
    kit_test::unhover(card);
    EXPECT_TRUE(rig::wait_until([&] { return card->hover_level() == 0; }));
}
