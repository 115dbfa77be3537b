#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/sliders/slider_math.h"

#include "rig/wait.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QVariantAnimation>
#include <gtest/gtest.h>

TEST(run_value_animation, restarts_a_running_animation_from_the_given_start)
{
    run_value_animation(nullptr, 0, 1);

    QVariantAnimation animation;
    animation.setDuration(10000);
    run_value_animation(&animation, 0, 100);
    ASSERT_EQ(animation.state(), QAbstractAnimation::Running);
    animation.setCurrentTime(5000);
    run_value_animation(&animation, 50, 0);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation.currentTime(), 0);
    EXPECT_EQ(animation.startValue().toInt(), 50);
    EXPECT_EQ(animation.endValue().toInt(), 0);

    animation.pause();
    run_value_animation(&animation, 10, 20);
    EXPECT_EQ(animation.endValue().toInt(), 20);
}

TEST(tinting, every_pixel_takes_the_colour_and_keeps_its_alpha)
{
    QImage source(4, 1, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixelColor(1, 0, QColor(10, 200, 30, 255));
    source.setPixelColor(2, 0, QColor(0, 0, 0, 128));
    const QImage tinted =
        kit::tinted_image(QPixmap::fromImage(source), QColor(255, 0, 0)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(tinted.pixelColor(1, 0), QColor(255, 0, 0, 255));
    EXPECT_EQ(tinted.pixelColor(2, 0).alpha(), 128);
    EXPECT_EQ(tinted.pixelColor(2, 0).red(), 255);
    EXPECT_TRUE(kit::tinted(QPixmap(), Qt::red).isNull());
}

// Every picture has a rendering at twice its size beside it; on a screen of device pixel ratio 2 the
// toolkit takes that one, and either way the picture covers the same widget pixels.
TEST(pictures, the_doubled_rendering_is_taken_at_a_device_pixel_ratio_of_2)
{
    const QString path = QStringLiteral(":/resource/chev-down.png");
    EXPECT_EQ(QImage(path).size(), QSize(16, 16));
    EXPECT_EQ(QImage(QStringLiteral(":/resource/chev-down@2x.png")).size(), QSize(32, 32));
    const QPixmap picture = kit::picture(path);
    EXPECT_EQ(kit::shown_size(picture), QSize(16, 16));
    EXPECT_EQ(picture.devicePixelRatio(), qApp->devicePixelRatio() > 1 ? 2.0 : 1.0);
    EXPECT_EQ(kit::shown_size(kit::tinted(picture, Qt::red)), QSize(16, 16));
    EXPECT_EQ(kit::shown_size(kit::fitted(picture, {8, 8})), QSize(8, 8));
    EXPECT_EQ(kit::fitted(picture, {8, 8}).devicePixelRatio(), picture.devicePixelRatio());
    EXPECT_TRUE(kit::picture(QStringLiteral(":/nowhere.png")).isNull());
}

TEST(bar_gradient, the_fixed_pair_gives_the_sixteen_stop_ramp)
{
    QLinearGradient ramp;
    kit::set_bar_stops(ramp, QColor(0x4F, 0x6A, 0xFF), QColor(0xFF, 0x69, 0xB1), QColor(0x4F, 0x6A, 0xFF),
                       QColor(0xFF, 0x69, 0xB1));
    ASSERT_EQ(ramp.stops().size(), 16);
    EXPECT_EQ(ramp.stops().first().second, QColor(0x75, 0x38, 0xFF));
    EXPECT_EQ(ramp.stops().last().second, QColor(0xFA, 0x42, 0x8F));
    QLinearGradient plain;
    kit::set_bar_stops(plain, Qt::red, Qt::blue, QColor(0x4F, 0x6A, 0xFF), QColor(0xFF, 0x69, 0xB1));
    EXPECT_EQ(plain.stops().size(), 2);
}

TEST(slider_math, hundredths_allow_for_the_representation_error)
{
    const std::pair<double, int> cases[] = {{0.29, 29}, {5.004, 500}, {1.0, 100}, {-0.29, -29}, {99, 9900}, {0.015, 1}};
    for (const auto &[value, hundredths] : cases)
        EXPECT_EQ(slider_math::to_hundredths(value), hundredths) << value;
}

TEST(slider_math, snapping_rounds_half_a_step_down)
{
    struct row {
        int raw, base, step, snapped;
    };
    const row cases[] = {{150, 0, 100, 100},  {151, 0, 100, 200}, {149, 0, 100, 100},
                         {250, 50, 100, 250}, {37, 0, 0, 37},     {37, 0, -5, 37}};
    for (const auto &c : cases)
        EXPECT_EQ(slider_math::snap(c.raw, c.base, c.step), c.snapped) << c.raw << " step " << c.step;
}

TEST(eliding, a_text_that_does_not_fit_ends_in_three_dots_two_characters_before_the_limit)
{
    const QFontMetrics metrics{QFont()};
    const QString text = QStringLiteral("MMMMMMMMMM");
    const int m = metrics.horizontalAdvance(u'M');
    EXPECT_EQ(kit::elide_text_to_width(metrics, text, metrics.horizontalAdvance(text)), text);
    // The sum reaches 5 widths at index 4: the first two characters stay.
    EXPECT_EQ(kit::elide_text_to_width(metrics, text, 5 * m), QStringLiteral("MM..."));
    EXPECT_EQ(kit::elide_text_to_width(metrics, text, 5 * m - 1), QStringLiteral("MM..."));
    EXPECT_EQ(kit::elide_text_to_width(metrics, text, 2 * m), QString());
    EXPECT_EQ(kit::elide_text_to_width(metrics, text, 0), QString());
}
