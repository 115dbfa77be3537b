// The LED matrix's byte form, the trigger timer, the delegate and the mouse trigger.
#include "fake_module.h"
#include "lumafx/light_module_delegate.h"
#include "lumafx/mouse_event_hooker.h"
#include "rig/wait.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/trigger_timer.h"

#include <QCoreApplication>
#include <QDataStream>
#include <gtest/gtest.h>

TEST(led_matrix, records_hold_the_colour_field_by_field_and_frames_read_back)
{
    led_record record;
    record.set_led_id(9);
    record.set_colour(QColor::fromHsv(0, 255, 255, 128)); // an HSV colour is stored as RGB
    record.set_selected(true);
    const std::uint8_t expected[19] = {9, 0, 1, 0, 0, 0, 0x80, 0x80, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(record.bytes), 19),
              QByteArray(reinterpret_cast<const char *>(expected), 19));
    EXPECT_EQ(record.colour(), QColor(255, 0, 0, 128));

    const led_matrix matrix = grid(3, 2);
    qint32 zone = 0;
    EXPECT_EQ(decode_zone_frame(encode_zone_frame(5, matrix), zone).size(), 3);
    EXPECT_EQ(zone, 5);
    const QByteArray bytes = encode_device_frame(matrix);
    EXPECT_EQ(bytes.size(), 4 + 3 * (4 + 2 * 23));
    const led_matrix back = decode_device_frame(bytes);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(std::memcmp(back[2][1].bytes, matrix[2][1].bytes, 19), 0);
}

TEST(led_matrix, counts_are_bounded_by_the_bytes_and_short_streams_end_the_matrix)
{
    struct row {
        QByteArray bytes;
        int columns;
    };
    QByteArray huge;
    QDataStream(&huge, QIODevice::WriteOnly) << qint32(0x7FFFFFFF) << qint32(0x7FFFFFFF);
    QByteArray negative;
    QDataStream(&negative, QIODevice::WriteOnly) << qint32(-4);
    const QByteArray whole = encode_device_frame(grid(2, 2));
    for (const row &r : {row{huge, 1}, row{negative, 0}, row{whole.left(whole.size() - 3), 2}, row{{}, 0}}) {
        const led_matrix m = decode_device_frame(r.bytes);
        EXPECT_EQ(m.size(), r.columns);
        if (!m.isEmpty()) {
            EXPECT_TRUE(m.last().isEmpty()) << "the column that ended early is emptied";
        }
    }
    // A short record keeps its defaults beyond its bytes.
    QByteArray short_record;
    QDataStream(&short_record, QIODevice::WriteOnly) << qint32(1) << qint32(1) << QByteArray("\x07", 1);
    const led_matrix m = decode_device_frame(short_record);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0][0].led_id(), 7);
    EXPECT_FALSE(m[0][0].colour().isValid());
}

namespace {

struct timer_client : trigger_timer_client_i {
    QList<QPair<int, quint64>> fired; ///< tick, id
    int tick = 0;
    void on_trigger(quint64 id, int) override { fired.append({tick, id}); }
};

void run_ticks(trigger_timer_c &timer, timer_client &client, int ticks)
{
    for (int n = 0; n < ticks; ++n) {
        ++client.tick;
        timer.on_timer_event();
    }
}

} // namespace

TEST(trigger_timer, fires_after_its_interval_and_stops_when_done)
{
    trigger_timer_c timer;
    timer_client client;
    timer.set_client(&client, 10);
    timer.add_trigger(65281, 3000, 1, -1);
    EXPECT_TRUE(timer.active());
    run_ticks(timer, client, 200);
    timer.add_trigger(65281, 3000, 1, -1); // re-armed after 2000 ms
    run_ticks(timer, client, 400);
    ASSERT_EQ(client.fired.size(), 1);
    EXPECT_EQ(client.fired[0].first, 500);
    EXPECT_FALSE(timer.active());

    // Two due at once fire in id order; interval 0 fires at the first tick; count 0 never ends.
    client.fired.clear();
    client.tick = 0;
    timer.add_trigger(9, 25, 1, 0);
    timer.add_trigger(3, 30, 1, 0);
    timer.add_trigger(5, 0, 0, 0);
    run_ticks(timer, client, 3);
    const QList<QPair<int, quint64>> expected{{1, 5}, {2, 5}, {3, 3}, {3, 5}, {3, 9}};
    EXPECT_EQ(client.fired, expected);
    EXPECT_TRUE(timer.has_trigger(5));
    timer.clear_triggers();
    EXPECT_FALSE(timer.active());
}

TEST(trigger_timer, a_removed_trigger_fires_once_more_and_a_present_one_is_not_rearmed)
{
    trigger_timer_c timer;
    timer_client client;
    timer.set_client(&client, 100);
    timer.add_trigger_if_absent(1, 100, -1, -1);
    run_ticks(timer, client, 2);
    timer.add_trigger_if_absent(1, 1000, -1, -1); // present: keeps its period
    run_ticks(timer, client, 1);
    timer.remove_trigger(1);
    run_ticks(timer, client, 3);
    EXPECT_EQ(client.fired.size(), 4);
    EXPECT_FALSE(timer.has_trigger(1));
}

TEST(delegate, merges_zones_in_order_and_takes_the_layout_again_when_reloaded)
{
    fake_module module(4);
    led_matrix zone1 = grid(2, 2, QColor(255, 0, 0));
    led_matrix zone2 = grid(2, 2, QColor(0, 0, 255));
    zone2[0][0].set_selected(false);
    zone2[0][1].set_selected(false);
    module.zones[0][1].matrix = zone1;
    module.zones[0][2].matrix = zone2;
    module.zones[1][1].matrix = grid(3, 2); // a later mode selects more LEDs

    light_module_delegate_c delegate;
    delegate.set_device(&module);
    post_custom_event_bytes(&delegate, light_module_delegate_c::zone_frame_event, encode_zone_frame(2, zone2));
    post_custom_event_bytes(&delegate, light_module_delegate_c::zone_frame_event, encode_zone_frame(1, zone1));
    QCoreApplication::sendPostedEvents(&delegate);
    QCoreApplication::sendPostedEvents(&delegate);
    const led_matrix merged = delegate.merged_matrix();
    EXPECT_EQ(merged[0][0].colour(), QColor(255, 0, 0)) << "only zone 1 selects it";
    EXPECT_EQ(merged[1][0].colour(), QColor(0, 0, 255)) << "the higher zone wins";

    module.mode = 1;
    delegate.drop_stale_zones();
    delegate.reload();
    const led_matrix reloaded = delegate.merged_matrix();
    ASSERT_EQ(reloaded.size(), 3);
    EXPECT_TRUE(reloaded[2][0].selected());
    EXPECT_EQ(reloaded[0][0].colour(), QColor(255, 0, 0)) << "the stored frame of zone 1 is merged again";

    delegate.run_frame();
    QCoreApplication::sendPostedEvents(&module);
    ASSERT_EQ(module.frames.size(), 1);
    EXPECT_EQ(decode_device_frame(module.frames[0]).size(), 3);
}

TEST(delegate, forwards_to_its_module_and_answers_defaults_without_one)
{
    light_module_delegate_c empty;
    EXPECT_EQ(empty.device_id(), 1);
    EXPECT_EQ(empty.current_mode(), 0xFFFFFFFFu);
    EXPECT_EQ(empty.zone_brightness(0, 0), 255);
    EXPECT_EQ(empty.zone_speed(0, 0), 6);
    EXPECT_EQ(empty.zone_direction(0, 0), 2);
    EXPECT_EQ(empty.canvas_rect(), QRect(0, 0, 10, 10));
    const QByteArray settings = empty.zone_settings(0, 0);
    ASSERT_EQ(settings.size(), zone_light_settings_size);
    EXPECT_EQ(settings[12], char(255));
    EXPECT_EQ(settings[16], char(2));
    empty.run_frame(); // no target: nothing posted, nothing crashes
    EXPECT_EQ(empty.event_target(), &empty);
    EXPECT_EQ(empty.event_type(), 1000);

    fake_module module(4);
    light_module_delegate_c delegate;
    delegate.set_device(&module);
    QByteArray value;
    delegate.module_op_31(1, 2, 3, value, 4);
    EXPECT_EQ(value, QByteArray(16, 31));
    EXPECT_EQ(delegate.module_op_33(), QByteArray(28, 33));
    EXPECT_EQ(delegate.module_op_37(), 37);
    EXPECT_EQ(delegate.zone_settings(0, 0), QByteArray(zone_light_settings_size, 7));

    // A device whose module has no zones gets an empty matrix every period.
    delegate.run_frame();
    QCoreApplication::sendPostedEvents(&module);
    ASSERT_EQ(module.frames.size(), 1);
    EXPECT_EQ(module.frames[0], QByteArray(4, 0));
}

namespace {

QByteArray input_record(quint16 kind, quint8 pressed, quint64 value)
{
    QByteArray record(32, 0);
    record[0] = char(kind);
    record[2] = char(pressed);
    for (int i = 0; i < 8; ++i)
        record[8 + i] = char(value >> (8 * i));
    return make_payload(record);
}

} // namespace

TEST(mouse_trigger, a_press_repeats_while_held_and_the_release_comes_at_the_next_tick)
{
    fake_manager manager;
    mouse_event_hooker_c hooker(&manager);
    fake_module mouse(1);
    mouse.click_leds = {{1, 4}, {2, 9}};
    hooker.add_device(&mouse);

    hooker.handle_payload(input_record(0, 1, 513));
    ASSERT_EQ(manager.calls.size(), 1);
    EXPECT_EQ(manager.calls[0].device, &mouse);
    EXPECT_EQ(manager.calls[0].kind, TRIGGER_MOUSE_BUTTON);
    EXPECT_EQ(manager.calls[0].value, 1);
    EXPECT_EQ(manager.calls[0].param, 4);
    ASSERT_TRUE(rig::wait_until([&] { return manager.calls.size() >= 3; }));
    EXPECT_EQ(manager.calls[2].value, 1) << "repeated while held";
    hooker.handle_payload(input_record(0, 0, 514));
    const qsizetype at_release = manager.calls.size();
    ASSERT_TRUE(rig::wait_until([&] { return manager.calls.size() > at_release; }));
    EXPECT_EQ(manager.calls.last().value, 0);

    // The middle button lights the left button's LED; the right one its own.
    manager.calls.clear();
    hooker.handle_payload(input_record(0, 1, 519));
    hooker.handle_payload(input_record(0, 0, 520));
    hooker.handle_payload(input_record(0, 1, 516));
    hooker.handle_payload(input_record(0, 0, 517));
    ASSERT_GE(manager.calls.size(), 2);
    EXPECT_EQ(manager.calls[0].param, 4);
    EXPECT_EQ(manager.calls[1].param, 9);
    // A button held while the last module goes repeats no more, and nothing wakes for it.
    hooker.handle_payload(input_record(0, 1, 513));
    ASSERT_TRUE(hooker.repeating());
    hooker.remove_device(&mouse);
    EXPECT_FALSE(hooker.repeating());
    hooker.handle_payload(input_record(0, 0, 514));
    EXPECT_FALSE(hooker.repeating());
}

TEST(mouse_trigger, the_wheel_direction_is_the_sign_of_the_high_word)
{
    fake_manager manager;
    mouse_event_hooker_c hooker(&manager);
    fake_module mouse(1);
    hooker.handle_payload(input_record(3, 0, quint64(120) << 16));
    EXPECT_TRUE(manager.calls.isEmpty()) << "no module defines click LEDs";

    mouse.click_leds = {{1, 4}};
    hooker.add_device(&mouse);
    struct row {
        qint16 delta;
        int direction;
    };
    for (const row r : {row{120, 1}, row{-120, -1}, row{-256, -1}, row{-32768, -1}, row{32767, 1}}) {
        manager.calls.clear();
        hooker.handle_payload(input_record(3, 0, quint64(quint16(r.delta)) << 16));
        ASSERT_EQ(manager.calls.size(), 1);
        EXPECT_EQ(manager.calls[0].kind, TRIGGER_MOUSE_WHEEL);
        EXPECT_EQ(manager.calls[0].param, r.direction) << r.delta;
    }

    fake_module no_leds(2);
    hooker.remove_device(&mouse);
    hooker.add_device(&no_leds);
    EXPECT_FALSE(hooker.knows(&no_leds)) << "a module without a list is not kept";
}
