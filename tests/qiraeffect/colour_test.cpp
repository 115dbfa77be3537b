#include "qiraeffect/easing.h"
#include "qiraeffect/qira_color.h"
#include "qiraeffect/random_bounded.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

void expect_colour(const QiraColor &c, float r, float g, float b, float a = 1)
{
    EXPECT_NEAR(c.red, r, 1e-5);
    EXPECT_NEAR(c.green, g, 1e-5);
    EXPECT_NEAR(c.blue, b, 1e-5);
    EXPECT_NEAR(c.alpha, a, 1e-5);
}

}

TEST(QiraColour, HslToRgbGivesTheStandardSectors)
{
    struct {
        float hue, saturation, lightness, r, g, b;
    } cases[] = {
        {0, 1, 0.5f, 1, 0, 0},
        {1.0f / 3, 1, 0.5f, 0, 1, 0},
        {0.5f, 1, 0.5f, 0, 1, 1},
        {30.0f / 360, 1, 0.5f, 1, 0.5f, 0},
        {270.0f / 360, 1, 0.5f, 0.5f, 0, 1},
        {330.0f / 360, 1, 0.5f, 1, 0, 0.5f},
        {0.7f, 0, 0.3f, 0.3f, 0.3f, 0.3f},
        {0, 1, 0.75f, 1, 0.5f, 0.5f},
        // Hue 1 is 360 degrees, the sector past the last, which reads as the first.
        {1, 1, 0.5f, 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hue);
        expect_colour(QiraColor::HSV2RGB(c.hue, c.saturation, c.lightness), c.r, c.g, c.b);
    }
}

TEST(QiraColour, InputsAreRoundedToTwoDecimalsAndOutOfRangeStillConverts)
{
    // 0.333 is used as 0.33.
    expect_colour(QiraColor::HSV2RGB(0, 0, 0.333f), 0.33f, 0.33f, 0.33f);
    const QiraColor wrapped = QiraColor::HSV2RGB(1.2f, 1, 0.5f);
    EXPECT_FLOAT_EQ(wrapped.alpha, 1);
}

TEST(QiraColour, AdjustSetsLightnessAndPushesSaturation)
{
    // Grey has hue 0 and saturation 0: factor 0.5 gives saturation 0.5, a red tone.
    expect_colour(QiraColor(0.5f, 0.5f, 0.5f, 1).adjust(0.5f, 0.4f), 0.6f, 0.2f, 0.2f);
    const QiraColor grey(0.5f, 0.5f, 0.5f, 1);
    const QiraColor zero = grey.adjust(0, 0.4f), least = grey.adjust(0.01f, 0.4f);
    expect_colour(zero, least.red, least.green, least.blue);
    float h, s, l;
    QiraColor(0, 0, 1, 0.2f).adjust(1, 0.25f).to_hsl(h, s, l);
    EXPECT_NEAR(h, 2.0 / 3, 1e-5);
    EXPECT_NEAR(s, 1, 1e-5);
    EXPECT_NEAR(l, 0.25, 1e-5);
}

TEST(QiraColour, OverCompositesByAlpha)
{
    const QiraColor red(1, 0, 0, 1), blue(0, 0, 1, 1);
    expect_colour(QiraColor::over(red, blue.with_alpha(0.3f)), 1, 0, 0);
    expect_colour(QiraColor::over(red.with_alpha(0), blue.with_alpha(0.5f)), 0, 0, 1);
    // Weight 0.5 each: alpha 0.75, each channel a third of its share.
    expect_colour(QiraColor::over(red.with_alpha(0.5f), blue.with_alpha(0.5f)), 2.0f / 3, 0, 1.0f / 3);
}

TEST(QiraColour, EasingHelpers)
{
    EXPECT_FLOAT_EQ(lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(smoothstep_lerp(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(smoothstep_lerp(0, 10, 0.25f), 10 * 0.0625f * 2.5f);
    EXPECT_NEAR(sine_ease_lerp(0, 2, 1.0f / 3), 1, 1e-6);
    EXPECT_NEAR(sine_square_ease_lerp(0, 1, 1), 1, 1e-6);
}

TEST(QiraRandom, BoundedDrawsStayBelowTheTopAndAvoidRecentOnes)
{
    QSet<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int r = random_bounded_int(0, 3, false);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 3);

    QList<int> draws;
    for (int i = 0; i < 200; ++i)
        draws.append(random_bounded_int(0, 27, true));
    for (int i = 0; i + 21 <= draws.size(); ++i) {
        const QList<int> window = draws.mid(i, 21);
        EXPECT_EQ(QSet<int>(window.begin(), window.end()).size(), 21) << "at draw " << i;
    }
}
