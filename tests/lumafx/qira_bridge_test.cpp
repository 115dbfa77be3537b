// The ambient effect's bridge against an engine of the test's own.
#include "fake_module.h"
#include "lumafx/qira_effect.h"
#include "rig/wait.h"
#include "shared/qira_effect_interface.h"

#include <QCoreApplication>
#include <QMutex>
#include <gtest/gtest.h>

namespace {

class fake_engine : public qira_effect_i {
public:
    struct input {
        int kind, value, flag, pid;
    };
    QMutex lock;
    QList<QList<int>> inits, updates;
    QList<input> inputs;
    int starts = 0, stops = 0;

    void *query_interface(const iid &) override { return nullptr; }
    void release() override {}
    void init(QString, QList<int> pids) override
    {
        QMutexLocker hold(&lock);
        inits.append(pids);
    }
    void UpdatePIDs(QList<int> pids) override
    {
        QMutexLocker hold(&lock);
        updates.append(pids);
    }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void input_event(std::uint8_t kind, int value, std::uint8_t flag, int pid, std::uint8_t, std::uint8_t,
                     std::uint8_t) override
    {
        QMutexLocker hold(&lock);
        inputs.append({kind, value, flag, pid});
    }
    void set_light_speed(std::uint8_t) override {}
    void set_event_intensity(std::uint8_t) override {}
    int GetLedData(int pid, char *buffer, int size) override
    {
        for (int i = 0; i + 2 < size; i += 3) {
            buffer[i] = char(pid & 0xFF);
            buffer[i + 1] = char(i);
            buffer[i + 2] = 9;
        }
        return size;
    }
    QStringList get_led_layout_text() override { return {}; }
    QMap<int, QList<QList<bool>>> get_led_grids(QList<int>) override { return {}; }
    QList<int> get_led_enumeration(int) override { return {}; }
};

} // namespace

TEST(qira_bridge, triggers_reach_the_engine_with_their_kinds_and_frames_carry_its_colours)
{
    fake_engine engine;
    fake_manager manager;
    qira_effect_c bridge(&engine);
    fake_module mouse(1, 0x1001);
    mouse.zones[0][3].matrix = grid(2, 2);
    bridge.init(&manager, 0, 3);
    bridge.add_device(&mouse);
    bridge.start();
    ASSERT_EQ(engine.inits.size(), 1);
    EXPECT_EQ(engine.inits[0], QList<int>{0x1001});
    const QColor white(255, 255, 255);
    bridge.trigger(&mouse, TRIGGER_MOUSE_BUTTON, &white, 1, 7);
    bridge.trigger(&mouse, 2, &white, 300, 0);
    QCoreApplication::sendPostedEvents(&bridge);
    ASSERT_TRUE(rig::wait_until([&] {
        QMutexLocker hold(&engine.lock);
        return engine.inputs.size() == 2;
    }));
    EXPECT_EQ(engine.inputs[0].kind, 6);
    EXPECT_EQ(engine.inputs[0].value, 7);
    EXPECT_EQ(engine.inputs[0].flag, 1);
    EXPECT_EQ(engine.inputs[0].pid, 0x1001);
    EXPECT_EQ(engine.inputs[1].kind, 0) << "kind 2 has no engine input of its own";
    EXPECT_EQ(engine.inputs[1].flag, 300 & 0xFF);

    ASSERT_TRUE(rig::wait_until([&] { return !mouse.frames.isEmpty(); }));
    qint32 zone = 0;
    const led_matrix frame = decode_zone_frame(mouse.frames.last(), zone);
    EXPECT_EQ(zone, 3);
    // Row by row: (0, 0), (1, 0), (0, 1), (1, 1).
    EXPECT_EQ(frame[1][0].colour(), QColor(0x01, 3, 9, 128));
    EXPECT_EQ(frame[0][1].colour(), QColor(0x01, 6, 9, 128));

    // A second device of another zone joins through the engine's update and keeps its zone.
    fake_module keyboard(2, 0x1002);
    keyboard.zones[1][5].matrix = grid(1, 1);
    bridge.init(&manager, 1, 5);
    bridge.add_device(&keyboard);
    ASSERT_TRUE(rig::wait_until([&] {
        QMutexLocker hold(&engine.lock);
        return !engine.updates.isEmpty();
    }));
    EXPECT_EQ(engine.updates.last(), (QList<int>{0x1001, 0x1002}));
    EXPECT_EQ(engine.inits.size(), 1);
    u32 mode = 0, zone_of_mouse = 0;
    ASSERT_TRUE(bridge.device_zone(&mouse, mode, zone_of_mouse));
    EXPECT_EQ(zone_of_mouse, 3u);
    mouse.frames.clear();
    ASSERT_TRUE(rig::wait_until([&] { return !mouse.frames.isEmpty() && !keyboard.frames.isEmpty(); }));
    decode_zone_frame(mouse.frames.last(), zone);
    EXPECT_EQ(zone, 3);

    bridge.request_stop();
    bridge.wait();
    EXPECT_EQ(engine.stops, 1);
    // Input that no engine takes is dropped.
    bridge.trigger(&mouse, TRIGGER_MOUSE_BUTTON, &white, 1, 7);
    QCoreApplication::sendPostedEvents(&bridge);
    EXPECT_EQ(engine.inputs.size(), 2);
}

TEST(qira_bridge, without_an_engine_nothing_starts)
{
    qira_effect_c bridge(nullptr);
    fake_module mouse(1);
    mouse.zones[0][1].matrix = grid(1, 1);
    bridge.init(nullptr, 0, 1);
    bridge.add_device(&mouse);
    bridge.start();
    EXPECT_FALSE(bridge.running());
    EXPECT_EQ(qira_effect_c::input_kind(15), 9);
    EXPECT_EQ(qira_effect_c::input_kind(11), 8);
    EXPECT_EQ(qira_effect_c::input_kind(6), 1);
    EXPECT_EQ(qira_effect_c::input_kind(12), 0);
}
