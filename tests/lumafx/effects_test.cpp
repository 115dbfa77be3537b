// The built-in effects, stepped frame by frame without the loop.
#include "fake_module.h"
#include "lumafx/blink_effect.h"
#include "lumafx/breath2_effect.h"
#include "lumafx/breath_effect.h"
#include "lumafx/fade_effect.h"
#include "lumafx/fully_lit_effect.h"
#include "lumafx/heartbeat2_effect.h"
#include "lumafx/heartbeat_effect.h"
#include "lumafx/ripple_effect.h"
#include "lumafx/snake2_effect.h"
#include "lumafx/wave_effect.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

struct effect_rig {
    fake_module device{7};

    explicit effect_rig(effect_base_c &effect, int speed = 6, int brightness = 255, led_matrix matrix = grid(4, 2),
                        int direction = 2)
    {
        device.zones[0][1] = {effect.effect(), speed, brightness, direction, matrix};
        device.rect = QRect(0, 0, int(matrix.size()), matrix.isEmpty() ? 0 : int(matrix.first().size()));
        effect.init(nullptr, 0, 1);
        effect.add_device(&device);
    }
};

int alpha_at(effect_base_c &effect, int i = 0, int j = 0)
{
    return effect.output_canvas()[i][j].alpha();
}

/// The alpha of cell (0, 0) over `frames` frames.
QList<int> alphas(effect_base_c &effect, int frames)
{
    QList<int> seen;
    for (int n = 0; n < frames; ++n) {
        effect.run_frame();
        seen.append(alpha_at(effect));
    }
    return seen;
}

} // namespace

TEST(effects, blink_is_on_and_off_for_as_many_frames_as_its_speed_gives)
{
    struct row {
        int speed, on_frames;
    };
    for (const row r : {row{6, 8}, row{0, 2}, row{20, 5}}) {
        blink_effect_c blink;
        effect_rig rig(blink, r.speed);
        const QList<int> seen = alphas(blink, 4 * r.on_frames);
        EXPECT_EQ(seen.mid(0, r.on_frames), QList<int>(r.on_frames, 255)) << r.speed;
        EXPECT_EQ(seen.mid(r.on_frames, r.on_frames), QList<int>(r.on_frames, 0)) << r.speed;
        EXPECT_EQ(seen.mid(2 * r.on_frames, r.on_frames), QList<int>(r.on_frames, 255)) << r.speed;
    }
}

TEST(effects, breath_rises_to_the_brightness_and_falls_with_its_step)
{
    breath_effect_c breath;
    effect_rig rig(breath, 11, 128);
    const QList<int> seen = alphas(breath, 40);
    // Step 21 at speed 11 and above: twelve frames up, then down.
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], int(21.0 / 255 * (128 / 255.0f) * 255));
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 128);
    EXPECT_LT(seen[20], seen[13]);
}

TEST(effects, heartbeat_beats_then_pauses_and_stays_dark_at_brightness_zero)
{
    heartbeat_effect_c beat;
    effect_rig rig(beat, 6);
    const QList<int> seen = alphas(beat, 200);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 255);
    const qsizetype dark = seen.indexOf(0);
    ASSERT_GT(dark, 0);
    EXPECT_EQ(seen.mid(dark, 11), QList<int>(11, 0)) << "a pause after the beat";

    heartbeat_effect_c dark_beat;
    effect_rig dark_rig(dark_beat, 6, 0);
    for (int alpha : alphas(dark_beat, 40))
        EXPECT_EQ(alpha, 0);
}

TEST(effects, fully_lit_posts_once_when_started_and_again_when_refreshed)
{
    fully_lit_effect_c lit;
    effect_rig rig(lit, 6, 51);
    lit.start();
    QCoreApplication::sendPostedEvents(&rig.device);
    ASSERT_EQ(rig.device.frames.size(), 1);
    qint32 zone = 0;
    const led_matrix frame = decode_zone_frame(rig.device.frames[0], zone);
    EXPECT_EQ(zone, 1);
    EXPECT_EQ(frame[0][0].colour(), QColor(255, 0, 0, 51));
    EXPECT_EQ(frame[0][0].alpha(), 51);
    lit.refresh();
    QCoreApplication::sendPostedEvents(&rig.device);
    EXPECT_EQ(rig.device.frames.size(), 2);
    lit.request_stop();
    lit.wait();
}

TEST(effects, the_brightness_is_clamped_and_the_first_device_sets_the_speed)
{
    blink_effect_c blink;
    effect_rig rig(blink, 6, 400);
    EXPECT_EQ(alphas(blink, 1)[0], 255);

    fake_module second(8);
    second.zones[0][1] = {2, 0, -5, 2, grid(4, 2)};
    blink.add_device(&second);
    blink.refresh(); // the first device's speed and brightness win
    const QList<int> seen = alphas(blink, 16);
    EXPECT_EQ(seen.mid(0, 7), QList<int>(7, 255));
    EXPECT_EQ(seen[7], 0);
}

TEST(effects, wave_colours_columns_or_rows_and_runs_on)
{
    wave_effect_c columns;
    effect_rig rig(columns, 0);
    columns.run_frame();
    const colour_canvas first = columns.output_canvas();
    EXPECT_NE(first[0][0], first[1][0]) << "one colour for each column";
    EXPECT_EQ(first[0][0], first[0][1]);
    columns.run_frame();
    EXPECT_NE(columns.output_canvas()[0][0], first[0][0]) << "step 255 at speed 0";

    wave_effect_c rows;
    effect_rig row_rig(rows, 6, 255, grid(4, 2), 1);
    rows.run_frame();
    const colour_canvas by_row = rows.output_canvas();
    EXPECT_EQ(by_row[0][0], by_row[3][0]) << "every column shows the same colours";
    EXPECT_NE(by_row[0][0], by_row[0][1]);
}

TEST(effects, breath_from_the_centre_lights_the_centre_first)
{
    breath2_effect_c centre;
    effect_rig rig(centre, 6, 255, grid(1, 5), 1);
    centre.run_frame();
    centre.run_frame();
    const colour_canvas canvas = centre.output_canvas();
    EXPECT_GT(canvas[0][0].alpha(), 0) << "direction 1: the centre is (0, 0)";
    EXPECT_EQ(canvas[0][4].alpha(), 0);
}

TEST(effects, heartbeat_sweep_lights_one_half_at_a_time_and_a_single_column_too)
{
    heartbeat2_effect_c sweep;
    effect_rig rig(sweep, 6, 255, grid(6, 1));
    bool left_lit = false, right_lit = false;
    for (int n = 0; n < 80; ++n) {
        sweep.run_frame();
        const colour_canvas c = sweep.output_canvas();
        left_lit = left_lit || c[0][0].alpha() > 0;
        right_lit = right_lit || c[5][0].alpha() > 0;
        EXPECT_FALSE(c[0][0].alpha() > 0 && c[5][0].alpha() > 0) << n;
    }
    EXPECT_TRUE(left_lit && right_lit);

    heartbeat2_effect_c single;
    effect_rig single_rig(single, 6, 255, grid(1, 1));
    QList<int> seen = alphas(single, 40);
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0);
}

TEST(effects, snake_on_one_row_moves_left_or_right_and_turns_back_at_the_end)
{
    snake2_effect_c snake;
    effect_rig rig(snake, 9, 255, grid(5, 1));
    QSet<int> heads;
    for (int n = 0; n < 200; ++n) {
        snake.run_frame();
        const QPoint head = snake.segments().first().position;
        EXPECT_EQ(head.y(), 0);
        heads.insert(head.x());
    }
    EXPECT_GE(heads.size(), 3) << "the head moved along the row";
}

TEST(effects, fade_holds_a_pressed_led_and_fades_it_after_the_release)
{
    fade_effect_c fade;
    effect_rig rig(fade, 6);
    fade.run_frame(); // learns the LED positions
    const QColor white(255, 255, 255);
    const int led = 3; // column 1, row 1
    fade.trigger(&rig.device, TRIGGER_MOUSE_BUTTON, &white, 1, led);
    QCoreApplication::sendPostedEvents(&fade);
    fade.run_frame();
    fade.run_frame();
    EXPECT_EQ(alpha_at(fade, 1, 1), 255);
    EXPECT_EQ(alpha_at(fade, 0, 0), 0);
    fade.trigger(&rig.device, TRIGGER_MOUSE_BUTTON, &white, 0, led);
    QCoreApplication::sendPostedEvents(&fade);
    QList<int> seen;
    for (int n = 0; n < 11; ++n) {
        fade.run_frame();
        seen.append(alpha_at(fade, 1, 1));
    }
    EXPECT_EQ(seen.first(), 255);
    EXPECT_EQ(seen[1], 255 - 28);
    EXPECT_EQ(seen.last(), 0);

    // An LED that the device doesn't have lights nothing.
    fade.trigger(&rig.device, TRIGGER_MOUSE_BUTTON, &white, 1, 200);
    QCoreApplication::sendPostedEvents(&fade);
    fade.run_frame();
    for (const colour_column &column : fade.output_canvas())
        for (const QColor &cell : column)
            EXPECT_EQ(cell.alpha(), 0);
}

TEST(effects, ripple_spreads_from_the_pressed_led_once_per_press)
{
    ripple_effect_c ripple;
    effect_rig rig(ripple, 6, 255, grid(20, 6));
    ripple.run_frame();
    EXPECT_EQ(ripple.frame_interval(), 72u);
    const QColor white(255, 255, 255);
    const int led = 3 * 6 + 1; // column 3, row 1
    ripple.trigger(&rig.device, TRIGGER_MOUSE_BUTTON, &white, 1, led);
    ripple.trigger(&rig.device, TRIGGER_MOUSE_BUTTON, &white, 1, led); // a repeat while held
    QCoreApplication::sendPostedEvents(&ripple);
    ripple.run_frame();
    const colour_canvas ring = ripple.output_canvas();
    EXPECT_EQ(ring[4][1].alpha(), 255) << "radius 1 to the right";
    EXPECT_EQ(ring[10][1].alpha(), 0);
    int lit = 0;
    for (int n = 0; n < 25; ++n) {
        ripple.run_frame();
        for (const colour_column &column : ripple.output_canvas())
            for (const QColor &cell : column)
                lit += cell.alpha() > 0;
    }
    ripple.run_frame();
    int still = 0;
    for (const colour_column &column : ripple.output_canvas())
        for (const QColor &cell : column)
            still += cell.alpha() > 0;
    EXPECT_GT(lit, 0);
    EXPECT_EQ(still, 0) << "the ring has left the canvas";

    // Fast speeds still leave a pause between frames.
    ripple_effect_c fast;
    effect_rig fast_rig(fast, 40);
    fast.run_frame();
    EXPECT_GE(fast.frame_interval(), 1u);
}

TEST(effects, a_zone_without_leds_or_devices_posts_nothing)
{
    wave_effect_c wave;
    effect_rig rig(wave, 6, 255, led_matrix());
    wave.run_frame();
    QCoreApplication::sendPostedEvents(&rig.device);
    EXPECT_TRUE(rig.device.frames.isEmpty());
    wave.remove_device(&rig.device);
    wave.run_frame();
    QCoreApplication::sendPostedEvents(&rig.device);
    EXPECT_TRUE(rig.device.frames.isEmpty());
}

TEST(effects, a_device_is_asked_for_its_rectangle_when_added_not_at_every_frame)
{
    blink_effect_c blink;
    effect_rig rig(blink);
    const int asked = rig.device.rect_asked;
    rig.device.rect = QRect(0, 0, 40, 40); // a frame must not index the canvas with this
    alphas(blink, 5);
    EXPECT_EQ(rig.device.rect_asked, asked);
    blink.refresh();
    alphas(blink, 1);
    EXPECT_EQ(blink.output_canvas().size(), 40);
}

TEST(effects, overlapping_devices_share_cells_and_an_unselected_led_has_no_position)
{
    blink_effect_c blink;
    fake_module a(1), b(2);
    led_matrix with_hole = grid(2, 2, QColor(0, 0, 255), 10);
    with_hole[1][1].set_selected(false);
    a.rect = QRect(0, 0, 2, 2);
    b.rect = QRect(1, 0, 2, 2);
    a.zones[0][1] = {2, 6, 255, 2, grid(2, 2)};
    b.zones[0][1] = {2, 6, 255, 2, with_hole};
    blink.init(nullptr, 0, 1);
    blink.add_device(&a);
    blink.add_device(&b);
    blink.run_frame();
    EXPECT_EQ(blink.output_canvas().size(), 3);
    const auto positions = blink.led_positions();
    EXPECT_EQ(positions[2][10], 1 << 8 | 0);
    EXPECT_EQ(positions[2][13], -1);
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(a.frames.isEmpty());
    ASSERT_FALSE(b.frames.isEmpty());
    qint32 zone = 0;
    EXPECT_EQ(decode_zone_frame(a.frames.last(), zone)[1][0].colour().rgb(),
              decode_zone_frame(b.frames.last(), zone)[0][0].colour().rgb())
        << "the shared cell has one colour";
}
