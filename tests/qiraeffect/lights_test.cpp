#include "qira_fixture.h"

#include "qiraeffect/light.h"
#include "qiraeffect/light_container.h"
#include "qiraeffect/qira_engine.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qira_test;

namespace {

light_c *first_light(const effect_fixture &f)
{
    return f.effect->lights()->lights().first();
}

}

TEST(QiraLights, FiveLightsForTheWideKeyboardsAndOneOtherwise)
{
    EXPECT_EQ(effect_fixture({wide_keyboard, mouse}).effect->lights()->lights().size(), 5);
    EXPECT_EQ(effect_fixture({mouse, keyboard}).effect->lights()->lights().size(), 1);
    effect_fixture f({wide_keyboard});
    const QList<light_c *> lights = f.effect->lights()->lights();
    for (const light_c *light : lights) {
        EXPECT_EQ(light->colour_index(), lights.first()->colour_index());
        EXPECT_GE(light->position().x(), 0);
        EXPECT_LT(light->position().x(), 48);
        EXPECT_GE(light->position().y(), 0);
        EXPECT_LT(light->position().y(), 27);
    }
}

TEST(QiraLights, SegmentsRunBetweenCornerSpots)
{
    effect_fixture f({mouse});
    light_c *light = first_light(f);
    // The first target is the top-left corner, unless the light starts next to it.
    const QPointF start = light->position();
    if (std::hypot(start.x(), start.y()) >= 5) {
        EXPECT_EQ(light->target(), QPointF(0, 0));
    }
    // The first segment has no duration: the first step arrives.
    light->step(1);
    EXPECT_EQ(light->position(), light->target());
    light->step(1);
    const QPointF anchor = light->target();
    const bool x_ok = (anchor.x() >= 32 && anchor.x() < 38) || (anchor.x() >= 9 && anchor.x() < 16);
    const bool y_ok = (anchor.y() >= 20 && anchor.y() < 24) || (anchor.y() >= 2 && anchor.y() < 6);
    EXPECT_TRUE(x_ok && y_ok) << anchor.x() << "," << anchor.y();
    // 20 cells' worth of (b - a) / 14 plus a, with a below 100 and b from 1800 to 2199.
    EXPECT_GE(light->segment_duration(), (1800 - 99) / 14 * 20);
    EXPECT_LE(light->segment_duration(), 2199 / 14 * 20 + 99);

    // Half the duration at speed 2 reaches the target; speed 0 moves as speed 1.
    const QPointF from = light->position();
    f.clock->now += qint64(light->segment_duration() / 4);
    light->step(0);
    const QPointF quarter = light->position();
    EXPECT_NE(quarter, from);
    f.clock->now += qint64(light->segment_duration() / 4) + 5;
    light->step(2);
    EXPECT_EQ(light->position(), anchor);
}

TEST(QiraLights, EqualTicksAreNoTime)
{
    manual_clock clock;
    tick_timer ticks(&clock);
    EXPECT_EQ(ticks.read(), 0);
    EXPECT_EQ(ticks.read(), 0);
    clock.now += 40;
    EXPECT_EQ(ticks.read(), 40);
    EXPECT_EQ(ticks.read(), 0);
}

TEST(QiraLights, WheelStepsShiftOrTurnTheLights)
{
    effect_fixture f({mouse, wide_keyboard});
    light_c *light = f.effect->lights()->lights().first();
    struct {
        int wheel;
        QPointF from, to;
    } shifts[] = {
        {1, {20, 10}, {20, 11}},     {-1, {20, 10}, {20, 9}},  {2, {20, 10}, {21, 10}}, {-2, {20, 10}, {19, 10}},
        {-1, {20, -14.5}, {20, 27}}, {1, {20, 41.5}, {20, 0}}, {4, {20, 10}, {20, 11}}, {-5, {20, 10}, {19, 10}},
    };
    for (const auto &s : shifts) {
        light->set_position(s.from);
        light->nudge(s.wheel);
        EXPECT_EQ(light->position(), s.to) << s.wheel;
        EXPECT_NE(light->target(), s.to);
    }
    const QSize area = f.effect->area_size();
    light->set_position(QPointF(area.width() + 15, 3));
    light->nudge(2);
    EXPECT_EQ(light->position(), QPointF(-15, 3));
    light->set_position(QPointF(-15, 3));
    light->nudge(-2);
    EXPECT_EQ(light->position(), QPointF(area.width() + 15, 3));

    // Steps of 3 turn by 15 degrees about the pivot keyboard's LEDs.
    const qira_engine_c *engine = f.effect->engine();
    const QPointF pivot(engine->GetLedPoint(38, wide_keyboard).x(), engine->GetLedPoint(16, wide_keyboard).y());
    for (int wheel : {3, -3, 0}) {
        const QPointF p(30, 20);
        light->set_position(p);
        light->nudge(wheel);
        const double theta = (wheel > 0 ? 15 : -15) * M_PI / 180;
        const double dx = p.x() - pivot.x(), dy = p.y() - pivot.y();
        EXPECT_NEAR(light->position().x(), pivot.x() + std::cos(theta) * dx - std::sin(theta) * dy, 1e-9);
        EXPECT_NEAR(light->position().y(), pivot.y() + std::sin(theta) * dx + std::cos(theta) * dy, 1e-9);
    }
}

TEST(QiraLights, ColoursFadeToTheSecondHueAndStayThere)
{
    effect_fixture f({mouse});
    light_c *light = first_light(f);
    light->set_colour_index(10);
    light->advance_hue();
    ASSERT_EQ(light->colour_index(), 11);
    const float boost = light->saturation_boost();
    EXPECT_NEAR(boost, 1 - 0.3 * 11 / 180, 1e-6);
    const float intensity = f.effect->event_intensity();
    const QiraColor near = QiraColor::HSV2RGB(11.0f / 180, 1, 0.5f).adjust(boost, intensity);
    const QiraColor far = QiraColor::HSV2RGB(56.0f / 180, 1, 0.5f).adjust(boost, intensity);
    for (double d : {15.0, 30.0, 50.0, 100.0}) {
        const QiraColor c = light->colour_at_distance(d);
        EXPECT_NEAR(c.red, far.red, 1e-5) << d;
        EXPECT_NEAR(c.green, far.green, 1e-5) << d;
        EXPECT_NEAR(c.blue, far.blue, 1e-5) << d;
    }
    const QiraColor at = light->colour_at_distance(0);
    EXPECT_NEAR(at.red, near.red, 1e-5);
    EXPECT_NEAR(at.green, near.green, 1e-5);
    EXPECT_NEAR(at.blue, near.blue, 1e-5);

    light->set_colour_index(179);
    light->advance_hue();
    EXPECT_EQ(light->colour_index(), 0);
    EXPECT_FLOAT_EQ(light->saturation_boost(), 1);
}

TEST(QiraLights, TheNearestLightColoursACell)
{
    effect_fixture f({wide_keyboard});
    QList<light_c *> lights = f.effect->lights()->lights();
    for (int i = 0; i < lights.size(); ++i) {
        lights[i]->set_position(QPointF(40, 20));
        lights[i]->set_colour_index(i * 30);
    }
    lights[3]->set_position(QPointF(2, 2));
    const QiraColor c = f.effect->lights()->colour_at(QPointF(3, 3));
    const QiraColor expected = lights[3]->colour_at(QPointF(3, 3));
    EXPECT_FLOAT_EQ(c.red, expected.red);
    EXPECT_FLOAT_EQ(c.green, expected.green);
    EXPECT_FLOAT_EQ(c.blue, expected.blue);
    // At equal distances the earliest light wins.
    const QiraColor tie = f.effect->lights()->colour_at(QPointF(40, 25));
    const QiraColor first = lights[0]->colour_at(QPointF(40, 25));
    EXPECT_FLOAT_EQ(tie.red, first.red);
    EXPECT_FLOAT_EQ(tie.blue, first.blue);

    f.effect->lights()->clear();
    const QiraColor none = f.effect->lights()->colour_at(QPointF(0, 0));
    EXPECT_FLOAT_EQ(none.alpha, 0);
    EXPECT_FLOAT_EQ(f.effect->lights()->first_light_colour().alpha, 0);
}
