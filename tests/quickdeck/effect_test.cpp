// The effect threads: their step rules, their timing as it reaches a key, and how the manager
// moves keys between them.
#include "fake_function.h"
#include "quickdeck/effects/quickdeck_effect_mgr.h"
#include "rig/wait.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using entry = quickdeck_effect_c::entry;

QList<int> levels(int type, int brightness, int steps)
{
    entry e;
    e.brightness = brightness;
    e.color = QColor(255, 255, 255);
    QList<int> seen;
    for (int n = 0; n < steps; ++n) {
        quickdeck_effect_c::step(type, e);
        seen.append(e.color.alpha());
    }
    return seen;
}

} // namespace

TEST(quickdeck_effect, periods_follow_the_speed_and_unknown_speeds_take_the_middle)
{
    struct row {
        int speed, blink, breathe;
    };
    for (const row &r : {row{1, 1000, 75}, row{5, 600, 55}, row{10, 100, 30}, row{0, 500, 55}, row{11, 500, 55}}) {
        EXPECT_EQ(quickdeck_effect_c::period_for(quickdeck_effect::blink, r.speed), r.blink) << r.speed;
        EXPECT_EQ(quickdeck_effect_c::period_for(quickdeck_effect::breathe, r.speed), r.breathe) << r.speed;
        EXPECT_EQ(quickdeck_effect_c::period_for(quickdeck_effect::fully_lit, r.speed), 1000) << r.speed;
    }
}

TEST(quickdeck_effect, steps_of_blink_breathe_and_fully_lit)
{
    EXPECT_EQ(levels(quickdeck_effect::blink, 200, 4), (QList<int>{200, 0, 200, 0}));
    EXPECT_EQ(levels(quickdeck_effect::fully_lit, 77, 2), (QList<int>{77, 77}));

    // At 255 the step is 12.75: the rise is capped at the top, the fall ends at 0, and it rises again.
    const QList<int> full = levels(quickdeck_effect::breathe, 255, 43);
    EXPECT_EQ(full.mid(0, 3), (QList<int>{12, 24, 36}));
    EXPECT_EQ(full[20], 252);
    EXPECT_EQ(full[21], 255);
    EXPECT_EQ(full[22], 242);
    EXPECT_EQ(full[41], 0);
    EXPECT_EQ(full[42], 12);

    // A dim key still breathes, one level a step; a dark one stays dark.
    const QList<int> dim = levels(quickdeck_effect::breathe, 10, 22);
    EXPECT_EQ(dim.mid(0, 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(dim[9], 10);
    EXPECT_EQ(dim[10], 10) << "the top is held for a step";
    EXPECT_EQ(dim[11], 9);
    EXPECT_EQ(dim[20], 0);
    EXPECT_EQ(levels(quickdeck_effect::breathe, 0, 5), (QList<int>(5, 0)));
}

TEST(quickdeck_effect, a_key_shows_its_colour_scaled_by_the_alpha_and_opaque)
{
    EXPECT_EQ(quickdeck_effect_c::shown_color(QColor(200, 100, 50, 255)), QColor(200, 100, 50, 255));
    EXPECT_EQ(quickdeck_effect_c::shown_color(QColor(200, 100, 50, 0)), QColor(0, 0, 0, 255));
    const QColor half = quickdeck_effect_c::shown_color(QColor(200, 100, 51, 102));
    EXPECT_EQ(half, QColor(80, 40, 20, 255));
}

TEST(quickdeck_effect, fully_lit_shows_its_brightness_from_the_first_colour_and_repeats_it)
{
    fake_function key;
    quickdeck_effect_mgr_c effects;
    key.light_brightness = 102;
    effects.start_effect(&key);
    ASSERT_TRUE(rig::wait_until([&] { return key.colors.size() >= 3; }));
    for (const QColor &c : key.colors)
        EXPECT_EQ(c, QColor(80, 40, 20)) << "never at full brightness";
}

TEST(quickdeck_effect, blink_alternates_between_the_colour_and_black)
{
    fake_function key;
    quickdeck_effect_mgr_c effects;
    key.light_effect = quickdeck_effect::blink;
    // Slow enough that a busy test machine takes every colour before the next.
    key.light_speed = 8;
    key.light_brightness = 255;
    effects.start_effect(&key);
    ASSERT_TRUE(rig::wait_until([&] { return key.colors.size() >= 4; }));
    for (qsizetype n = 0; n < key.colors.size(); ++n)
        EXPECT_EQ(key.colors[n], n % 2 == 0 ? QColor(200, 100, 50) : QColor(0, 0, 0)) << n;
}

TEST(quickdeck_effect, every_key_of_a_type_joins_its_thread_and_leaves_from_any_thread)
{
    fake_function first, second;
    quickdeck_effect_mgr_c effects;
    effects.start_effect(&first);
    effects.start_effect(&second);
    ASSERT_TRUE(rig::wait_until([&] { return !first.colors.isEmpty() && !second.colors.isEmpty(); }))
        << "a second key of the same effect is lit too";

    // Its effect changed since it joined: it is still found and removed.
    first.light_effect = quickdeck_effect::breathe;
    effects.remove_effect(&first);
    EXPECT_FALSE(effects.thread(quickdeck_effect::fully_lit)->holds_function(&first));
    EXPECT_TRUE(effects.thread(quickdeck_effect::fully_lit)->holds_function(&second));
}

TEST(quickdeck_effect, update_moves_a_key_to_the_thread_of_its_new_effect)
{
    fake_function key;
    quickdeck_effect_mgr_c effects;
    key.light_effect = quickdeck_effect::blink;
    effects.update_effect(&key);
    ASSERT_TRUE(effects.thread(quickdeck_effect::blink)->holds_function(&key));
    key.light_effect = quickdeck_effect::breathe;
    effects.update_effect(&key);
    EXPECT_FALSE(effects.thread(quickdeck_effect::blink)->holds_function(&key));
    EXPECT_TRUE(effects.thread(quickdeck_effect::breathe)->holds_function(&key));

    // An unknown effect makes no thread.
    key.light_effect = 4;
    effects.start_effect(&key);
    EXPECT_EQ(effects.thread(4), nullptr);

    // Stopped threads start again for a key that comes.
    effects.stop_all();
    EXPECT_FALSE(effects.thread(quickdeck_effect::breathe)->thread_running());
    key.light_effect = quickdeck_effect::breathe;
    effects.update_effect(&key);
    EXPECT_TRUE(effects.thread(quickdeck_effect::breathe)->thread_running());
}

TEST(quickdeck_effect, a_busy_gui_thread_has_at_most_one_colour_waiting_for_each_key)
{
    fake_function key;
    quickdeck_effect_mgr_c effects;
    key.light_effect = quickdeck_effect::breathe;
    key.light_speed = 10;
    effects.start_effect(&key);
    // The GUI thread serves no events while the thread takes many steps.
    auto *thread = effects.thread(quickdeck_effect::breathe);
    while (thread->steps() < 20)
        QThread::msleep(5);
    QCoreApplication::sendPostedEvents(thread);
    EXPECT_EQ(key.colors.size(), 1);
    // Once it was delivered, the newest colour follows.
    const int before = thread->steps();
    ASSERT_TRUE(rig::wait_until([&] { return key.colors.size() >= 2 && thread->steps() > before; }));
}

TEST(quickdeck_effect, the_keys_of_one_pass_reach_the_gui_thread_in_one_event)
{
    fake_function first, second;
    quickdeck_effect_mgr_c effects;
    for (fake_function *key : {&first, &second}) {
        key->light_effect = quickdeck_effect::breathe;
        key->light_speed = 10;
        effects.start_effect(key);
    }
    // Two passes: the first one's colours are still undelivered, so the second posts none.
    auto *thread = effects.thread(quickdeck_effect::breathe);
    while (thread->steps() < 4)
        QThread::msleep(5);
    struct counter : QObject {
        int events = 0;
        bool eventFilter(QObject *, QEvent *) override
        {
            ++events;
            return false;
        }
    } delivered;
    thread->installEventFilter(&delivered);
    QCoreApplication::sendPostedEvents(thread);
    thread->removeEventFilter(&delivered);
    EXPECT_EQ(delivered.events, 1);
    EXPECT_EQ(first.colors.size(), 1);
    EXPECT_EQ(second.colors.size(), 1);
}

TEST(quickdeck_effect, a_change_that_meets_an_undelivered_colour_follows_it_before_the_next_step)
{
    fake_function key;
    quickdeck_effect_mgr_c effects;
    // The light changes while its first colour is being delivered, as a volume key's brightness
    // does while the GUI thread is behind.
    key.on_color = [&](const QColor &) {
        if (key.colors.size() != 1)
            return;
        key.light_color = QColor(10, 20, 30);
        effects.update_effect(&key);
        // Busy a little longer: the thread meets the first colour still undelivered.
        QThread::msleep(30);
    };
    effects.start_effect(&key);
    auto *thread = effects.thread(quickdeck_effect::fully_lit);
    ASSERT_TRUE(rig::wait_until([&] { return key.colors.contains(QColor(10, 20, 30)); }));
    EXPECT_EQ(key.colors.first(), QColor(200, 100, 50));
    EXPECT_EQ(thread->steps(), 0) << "the new colour waited for the repetition";
}
