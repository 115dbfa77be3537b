#include "qira_fixture.h"

#include "qiraeffect/click_event.h"
#include "qiraeffect/dpi_event.h"
#include "qiraeffect/dravel_event.h"
#include "qiraeffect/qira_engine.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qira_test;

TEST(QiraClickLayer, ReachAndStepsFollowTheDevices)
{
    effect_fixture lone({mouse});
    const click_event_c *click = lone.effect->click_layer();
    // The lone mouse's area is 22 by 11.
    EXPECT_EQ(click->radius(), 33);
    EXPECT_DOUBLE_EQ(click->divisor(), 1.0);
    EXPECT_NEAR(click->rise_step(), 0.01, 1e-7);
    EXPECT_NEAR(click->fall_step(), 0.015, 1e-7);

    effect_fixture shared({mouse, keyboard});
    EXPECT_DOUBLE_EQ(shared.effect->click_layer()->divisor(), 10.0);
    EXPECT_NEAR(shared.effect->click_layer()->rise_step(), 0.03, 1e-7);
    EXPECT_NEAR(shared.effect->click_layer()->fall_step(), 0.025, 1e-7);
}

TEST(QiraClickLayer, APointRisesHoldsFallsAndGoes)
{
    effect_fixture f({mouse, keyboard});
    click_event_c *click = f.effect->click_layer();
    click->trigger(5, keyboard);
    f.clock->now += 10;
    EXPECT_FALSE(click->advance());
    ASSERT_EQ(click->points().size(), 1);
    EXPECT_NEAR(click->points()[0].level, 0.03, 1e-6);
    EXPECT_EQ(click->points()[0].position, f.effect->engine()->GetLedPoint(5, keyboard));

    // A second click on the same LED restarts its timer: the level rises by one more step.
    f.clock->now += 100;
    click->trigger(5, keyboard);
    f.clock->now += 5;
    EXPECT_FALSE(click->advance());
    ASSERT_EQ(click->points().size(), 1);
    EXPECT_NEAR(click->points()[0].level, 0.06, 1e-6);

    // Held until 400 ms after the last click, then 0.025 less a frame.
    f.clock->now += 390;
    EXPECT_FALSE(click->advance());
    EXPECT_NEAR(click->points()[0].level, 0.06, 1e-6);
    f.clock->now += 10;
    EXPECT_FALSE(click->advance());
    EXPECT_NEAR(click->points()[0].level, 0.035, 1e-6);
    EXPECT_FALSE(click->advance());
    EXPECT_TRUE(click->advance());
    EXPECT_TRUE(click->points().isEmpty());
}

TEST(QiraClickLayer, AClickFirstSeenAfterItsRiseWindowVanishes)
{
    effect_fixture f({mouse, keyboard});
    click_event_c *click = f.effect->click_layer();
    click->trigger(1, mouse);
    f.clock->now += 30;
    EXPECT_TRUE(click->advance());
    EXPECT_TRUE(click->points().isEmpty());
}

TEST(QiraClickLayer, TheGlowTakesTheComplementaryHue)
{
    effect_fixture f({mouse, keyboard});
    click_event_c *click = f.effect->click_layer();
    const QiraColor base = QiraColor::HSV2RGB(0, 1, 0.5f);
    const QiraColor under(0, 0, 1, 1);
    // Without points only the adjustment applies.
    const QiraColor plain = click->apply(QPointF(3, 3), under, base);
    const QiraColor adjusted = under.adjust(0.5f, 0.5f);
    EXPECT_NEAR(plain.blue, adjusted.blue, 1e-6);

    for (int i = 0; i < 40; ++i) {
        click->trigger(5, keyboard);
        click->advance();
    }
    const QPointF at = f.effect->engine()->GetLedPoint(5, keyboard);
    const QiraColor glow = click->apply(at, under, base);
    // Full strength at the LED: the complement of red, cyan, at the layer's lightness.
    EXPECT_NEAR(glow.red, 0, 1e-5);
    EXPECT_NEAR(glow.green, 1, 1e-5);
    EXPECT_NEAR(glow.blue, 1, 1e-5);
}

TEST(QiraDpiLayer, RingsRunOutwardOrInwardAndEnd)
{
    effect_fixture f({mouse});
    dpi_event_c *dpi = f.effect->dpi_layer();
    // The lone mouse's lit rectangle is (-2, 2) 22 by 11.
    EXPECT_EQ(dpi->maximum_radius(), 22);
    EXPECT_EQ(dpi->centre(), QPointF(9, 7));

    dpi->trigger(QiraColor::from_rgba(255, 0, 0, 255), true);
    QList<int> radii;
    while (!dpi->rings().isEmpty()) {
        EXPECT_FALSE(dpi->advance());
        if (!dpi->rings().isEmpty())
            radii.append(dpi->rings()[0].radius);
    }
    EXPECT_EQ(radii, (QList<int>{3, 5, 7, 9, 11, 13, 15, 17, 19, 21}));
    EXPECT_TRUE(dpi->advance());

    dpi->trigger(QiraColor::from_rgba(0, 0, 255, 255), false);
    EXPECT_EQ(dpi->rings()[0].radius, 22);
    dpi->advance();
    EXPECT_EQ(dpi->rings()[0].radius, 20);
}

TEST(QiraDpiLayer, TheTintIsFullSixCellsInsideTheEdge)
{
    effect_fixture f({mouse});
    dpi_event_c *dpi = f.effect->dpi_layer();
    dpi->trigger(QiraColor::from_rgba(255, 0, 0, 255), false);
    const QiraColor under(0, 0, 1, 1);
    // Radius 22 about (9, 7): the cell (25, 7) is 16 from the centre.
    const QiraColor full = dpi->apply(QPointF(25, 7), under);
    EXPECT_NEAR(full.red, 1, 1e-5);
    EXPECT_NEAR(full.green, 0, 1e-5);
    EXPECT_NEAR(full.blue, 0, 1e-5);
    // 13 cells inside: past the band, unchanged.
    const QiraColor inside = dpi->apply(QPointF(18, 7), under);
    EXPECT_FLOAT_EQ(inside.blue, 1);
    EXPECT_FLOAT_EQ(inside.red, 0);
}

TEST(QiraDravelLayer, TheDiscGrowsHoldsAndShrinks)
{
    effect_fixture f({mouse});
    dravel_event_c *dravel = f.effect->dravel_layer();
    EXPECT_EQ(dravel->full_radius(), 22);
    dravel->trigger(1, mouse, true);
    EXPECT_EQ(dravel->centre(), f.effect->engine()->GetLedPoint(1, mouse));
    f.clock->now += 250;
    EXPECT_FALSE(dravel->advance());
    EXPECT_EQ(dravel->current_radius(), 11);
    f.clock->now += 250;
    EXPECT_FALSE(dravel->advance());
    EXPECT_EQ(dravel->current_radius(), 22);
    f.clock->now += 1500;
    EXPECT_FALSE(dravel->advance());
    EXPECT_EQ(dravel->current_radius(), 22);

    const QiraColor under(0, 0, 0, 1);
    EXPECT_GT(dravel->apply(dravel->centre(), under).blue, 0.5f);
    const QiraColor outside = dravel->apply(dravel->centre() + QPointF(30, 0), under);
    EXPECT_FLOAT_EQ(outside.blue, 0);

    dravel->trigger(1, mouse, false);
    f.clock->now += 250;
    EXPECT_FALSE(dravel->advance());
    EXPECT_EQ(dravel->current_radius(), 11);
    f.clock->now += 250;
    EXPECT_TRUE(dravel->advance());
    EXPECT_EQ(dravel->current_radius(), 0);
}

TEST(QiraDravelLayer, AReleaseWithoutAPressEndsAtOnce)
{
    effect_fixture f({mouse});
    dravel_event_c *dravel = f.effect->dravel_layer();
    dravel->trigger(1, mouse, false);
    f.clock->now += 1000000;
    EXPECT_TRUE(dravel->advance());
    EXPECT_EQ(dravel->current_radius(), 0);
}

TEST(QiraDravelLayer, TheSmallMouseAloneKeepsTheSmallestDisc)
{
    EXPECT_EQ(effect_fixture({small_mouse}).effect->dravel_layer()->full_radius(), 25);
    EXPECT_EQ(effect_fixture({small_mouse, keyboard}).effect->dravel_layer()->full_radius(),
              std::max(effect_fixture({small_mouse, keyboard}).effect->area_size().width(),
                       effect_fixture({small_mouse, keyboard}).effect->area_size().height()));
}
