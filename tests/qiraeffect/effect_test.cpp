#include "qira_fixture.h"

#include "qiraeffect/click_event.h"
#include "qiraeffect/dpi_event.h"
#include "qiraeffect/dravel_event.h"
#include "qiraeffect/led_device.h"
#include "qiraeffect/light.h"
#include "qiraeffect/light_container.h"
#include "qiraeffect/qira_engine.h"

#include "rig/wait.h"
#include "shared/paths.h"

#include <QDir>
#include <QLibrary>
#include <gtest/gtest.h>

using namespace qira_test;

namespace {

bool is_white(const QiraColor &c)
{
    return c.red == 1 && c.green == 1 && c.blue == 1 && c.alpha == 1;
}

bool same_canvas(const qira_canvas &a, const qira_canvas &b)
{
    for (int x = 0; x < a.size(); ++x)
        for (int y = 0; y < a[x].size(); ++y)
            if (!a[x][y].same_as(b[x][y]))
                return false;
    return a.size() == b.size();
}

}

TEST(QiraEffect, AnswersItsInterfaces)
{
    effect_fixture f({mouse}, false);
    qira_effect_i *effect = f.effect.get();
    EXPECT_EQ(effect->query_interface(qira_effect_i::id), effect);
    EXPECT_EQ(effect->query_interface(interface_i::id), static_cast<interface_i *>(effect));
    EXPECT_EQ(effect->query_interface(make_iid(1, 2, 3, 4)), nullptr);
}

TEST(QiraEffect, InputBeforeInitIsIgnored)
{
    effect_fixture f({}, false);
    for (std::uint8_t kind = 0; kind < 12; ++kind)
        f.effect->input_event(kind, 1, 1, mouse, 1, 2, 3);
    f.effect->render_frame();
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_FALSE(f.effect->layer_on(kind)) << kind;
    char buffer[4];
    EXPECT_EQ(f.effect->GetLedData(mouse, buffer, 4), 0);
}

TEST(QiraEffect, UpdatePidsBeforeInitInitialises)
{
    effect_fixture f({}, false);
    EXPECT_TRUE(f.effect->json_path().endsWith(QStringLiteral("/Kelvane/Orvex II/ZVKDevices.json")));
    f.effect->UpdatePIDs({mouse});
    ASSERT_TRUE(f.effect->lights());
    EXPECT_TRUE(f.effect->engine()->is_initialised());
}

TEST(QiraEffect, SettingsReachEveryLayer)
{
    effect_fixture f({mouse});
    f.effect->set_event_intensity(255);
    EXPECT_FLOAT_EQ(f.effect->event_intensity(), 0.498046875f);
    EXPECT_FLOAT_EQ(f.effect->click_layer()->intensity(), 0.498046875f);
    EXPECT_FLOAT_EQ(f.effect->dpi_layer()->intensity(), 0.498046875f);
    EXPECT_FLOAT_EQ(f.effect->dravel_layer()->intensity(), 0.498046875f);
    f.effect->set_light_speed(0);
    EXPECT_FLOAT_EQ(f.effect->light_speed(), 0);
    f.effect->set_light_speed(3);
    EXPECT_FLOAT_EQ(f.effect->light_speed(), 3);
}

TEST(QiraEffect, InputsReachTheirLayers)
{
    effect_fixture f({wide_keyboard, mouse});
    // The wide keyboard numbers its LEDs from 1.
    f.effect->input_event(QIRA_INPUT_CLICK, 1, 0, wide_keyboard, 0, 0, 0);
    ASSERT_EQ(f.effect->click_layer()->points().size(), 1);
    EXPECT_EQ(f.effect->click_layer()->points()[0].position, f.effect->engine()->GetLedPoint(0, wide_keyboard));
    EXPECT_TRUE(f.effect->layer_on(QIRA_INPUT_CLICK));

    f.effect->input_event(QIRA_INPUT_DPI, 1, 0, mouse, 255, 128, 0);
    ASSERT_EQ(f.effect->dpi_layer()->rings().size(), 1);
    EXPECT_EQ(f.effect->dpi_layer()->rings()[0].direction, 1);
    EXPECT_NEAR(f.effect->dpi_layer()->rings()[0].colour.green, 128 / 255.0, 1e-6);

    f.effect->input_event(QIRA_INPUT_DRAVEL, 3, 1, mouse, 0, 0, 0);
    EXPECT_TRUE(f.effect->layer_on(QIRA_INPUT_DRAVEL));
    EXPECT_EQ(f.effect->dravel_layer()->centre(), f.effect->engine()->GetLedPoint(3, mouse));

    for (std::uint8_t kind : {0, 2, 3, 4, 5, 7}) {
        f.effect->input_event(kind, 1, 1, mouse, 1, 1, 1);
        EXPECT_FALSE(f.effect->layer_on(kind)) << int(kind);
    }
}

TEST(QiraEffect, AWheelInputTakesThePlaceOfOneStep)
{
    effect_fixture f({mouse});
    f.effect->set_layer(QIRA_INPUT_LIGHTS, true);
    light_c *light = f.effect->lights()->lights().first();
    f.effect->render_frame();
    f.effect->render_frame();
    f.effect->input_event(QIRA_INPUT_WHEEL, 1, 0, mouse, 0, 0, 0);
    const QPointF nudged = light->position();
    f.clock->now += 200;
    f.effect->render_frame();
    EXPECT_EQ(light->position(), nudged);
    EXPECT_FALSE(f.effect->layer_on(QIRA_INPUT_WHEEL));
    f.clock->now += 200;
    f.effect->render_frame();
    EXPECT_NE(light->position(), nudged);
}

TEST(QiraEffect, AFrameWritesEveryCellAndEveryDevice)
{
    effect_fixture f({mouse, keyboard});
    const qira_canvas before = f.effect->canvas();
    ASSERT_EQ(before.size(), 48);
    ASSERT_EQ(before[0].size(), 27);
    // Nothing live: the frame leaves the canvas and the devices get it as it is.
    f.effect->render_frame();
    EXPECT_TRUE(is_white(f.effect->canvas()[10][10]));

    f.effect->set_layer(QIRA_INPUT_LIGHTS, true);
    f.effect->input_event(QIRA_INPUT_DPI, 0, 0, mouse, 0, 255, 0);
    f.effect->input_event(QIRA_INPUT_CLICK, 2, 0, keyboard, 0, 0, 0);
    f.effect->input_event(QIRA_INPUT_DRAVEL, 2, 1, keyboard, 0, 0, 0);
    f.effect->render_frame();
    const qira_canvas after = f.effect->canvas();
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 27; ++y)
            ASSERT_FALSE(is_white(after[x][y])) << x << "," << y;

    char buffer[512];
    EXPECT_EQ(f.effect->GetLedData(keyboard, buffer, 2), 2);
    EXPECT_EQ(f.effect->GetLedData(keyboard, buffer, sizeof buffer), 41 * 3);
    EXPECT_EQ(f.effect->GetLedData(mouse, buffer, sizeof buffer), 4 * 3);
    EXPECT_EQ(f.effect->GetLedData(0x7777, buffer, sizeof buffer), 0);
    EXPECT_EQ(f.effect->GetLedData(station, buffer, sizeof buffer), 0);
    const QPointF led = f.effect->engine()->GetLedPoint(0, mouse);
    const QiraColor c = after[int(led.x())][int(led.y())];
    EXPECT_EQ(quint8(buffer[0]), quint8(c.red * 255));
    EXPECT_EQ(quint8(buffer[1]), quint8(c.green * 255));
    EXPECT_EQ(quint8(buffer[2]), quint8(c.blue * 255));
}

TEST(QiraEffect, TheHueStepsEveryFifthFrame)
{
    effect_fixture f({mouse});
    f.effect->set_layer(QIRA_INPUT_LIGHTS, true);
    light_c *light = f.effect->lights()->lights().first();
    const int start = light->colour_index();
    for (int i = 0; i < 5; ++i)
        f.effect->render_frame();
    EXPECT_EQ(light->colour_index(), start);
    f.effect->render_frame();
    EXPECT_EQ(light->colour_index(), (start + 1) % 180);
    for (int i = 0; i < 5; ++i)
        f.effect->render_frame();
    EXPECT_EQ(light->colour_index(), (start + 2) % 180);
}

TEST(QiraEffect, UpdatesRebuildLightsAndLayerGeometry)
{
    effect_fixture f({mouse});
    f.effect->input_event(QIRA_INPUT_CLICK, 1, 0, mouse, 0, 0, 0);
    f.effect->UpdatePIDs({mouse, wide_keyboard});
    EXPECT_EQ(f.effect->lights()->lights().size(), 5);
    EXPECT_TRUE(f.effect->click_layer()->points().isEmpty());
    EXPECT_EQ(f.effect->lit_rect(), f.effect->engine()->lit_rect({mouse, wide_keyboard}));
    EXPECT_EQ(f.effect->dpi_layer()->maximum_radius(),
              std::max(f.effect->lit_rect().width(), f.effect->lit_rect().height()));
    // An empty list keeps the devices; the lights and layers follow the empty list.
    f.effect->UpdatePIDs({});
    EXPECT_TRUE(f.effect->engine()->device(wide_keyboard)->active);
    EXPECT_EQ(f.effect->lights()->lights().size(), 1);
}

TEST(QiraEffect, TheLoopRunsFramesUntilStopped)
{
    qira_effect_c effect;
    effect.init(layout_path(), {mouse, keyboard});
    char buffer[256];
    EXPECT_EQ(effect.GetLedData(mouse, buffer, sizeof buffer), 0);
    effect.start();
    EXPECT_TRUE(effect.layer_on(QIRA_INPUT_LIGHTS));
    ASSERT_TRUE(rig::wait_until([&] { return effect.GetLedData(mouse, buffer, sizeof buffer) == 12; }));
    effect.stop();
    EXPECT_FALSE(effect.loop_running());
    EXPECT_FALSE(effect.layer_on(QIRA_INPUT_LIGHTS));
    // Stopped, the canvas stays as it is; a second start runs frames again (the hue steps every
    // fifth frame, so the canvas changes).
    const qira_canvas stopped = effect.canvas();
    effect.start();
    EXPECT_TRUE(effect.loop_running());
    EXPECT_TRUE(rig::wait_until([&] { return !same_canvas(effect.canvas(), stopped); }));
    effect.stop();
    EXPECT_FALSE(effect.loop_running());
}

TEST(QiraEffect, StopRightAfterStartAndReleaseWhileRunningAreSafe)
{
    for (int i = 0; i < 50; ++i) {
        auto *effect = new qira_effect_c;
        effect->init(layout_path(), {mouse});
        effect->start();
        if (i % 2)
            effect->stop();
        effect->release();
    }
}

TEST(QiraEffect, UpdatesAndInputsWhileTheLoopRuns)
{
    qira_effect_c effect;
    effect.init(layout_path(), {mouse});
    effect.start();
    const QList<QList<int>> lists = {{mouse}, {mouse, keyboard, wide_keyboard}, {keyboard}, {mouse, station}};
    char buffer[256];
    for (int i = 0; i < 120; ++i) {
        effect.UpdatePIDs(lists[i % lists.size()]);
        effect.input_event(QIRA_INPUT_CLICK, i % 40, 0, keyboard, 0, 0, 0);
        effect.input_event(QIRA_INPUT_WHEEL, i % 7 - 3, 0, mouse, 0, 0, 0);
        effect.input_event(QIRA_INPUT_DPI, i % 2, 0, mouse, 10, 20, 30);
        effect.input_event(QIRA_INPUT_DRAVEL, 2, i % 3 != 0, keyboard, 0, 0, 0);
        effect.set_event_intensity(std::uint8_t(i));
        effect.GetLedData(keyboard, buffer, sizeof buffer);
    }
    effect.stop();
    EXPECT_FALSE(effect.loop_running());
}

TEST(QiraLibrary, ExportsOneInstanceAtATime)
{
    QLibrary library(QStringLiteral(ORVEX_APP_DIR "/Lumafx/QiraEffect.so"));
    ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
    auto create = reinterpret_cast<create_qira_effect_fn>(library.resolve(qira_create_export));
    auto release = reinterpret_cast<release_qira_effect_fn>(library.resolve(qira_release_export));
    ASSERT_TRUE(create && release);

    qira_effect_i *first = create();
    ASSERT_TRUE(first);
    EXPECT_EQ(create(), first);
    // The library keeps its own log in the data folder.
    const QString log_folder = data_dir() + QStringLiteral("Log/qira_lumafx/");
    EXPECT_EQ(QDir(log_folder).entryList(QDir::Files).size(), 1);
    first->init(layout_path(), {mouse});
    first->start();
    char buffer[64];
    ASSERT_TRUE(rig::wait_until([&] { return first->GetLedData(mouse, buffer, sizeof buffer) == 12; }));
    // Releasing the object itself also forgets it: the next call makes a new one.
    first->release();
    qira_effect_i *second = create();
    ASSERT_TRUE(second);
    second->init(layout_path(), {keyboard});
    second->start();
    release();
    release();
    qira_effect_i *third = create();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetLedData(keyboard, buffer, sizeof buffer), 0);
    release();
}
