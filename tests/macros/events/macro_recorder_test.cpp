#include "macros/events/fake_options.h"
#include "macros/events/macro_recorder.h"

#include <gtest/gtest.h>

namespace {

// Keys of the kernel's input layer.
constexpr std::uint16_t ev_ctrl = 29, ev_shift = 42, ev_a = 30, ev_b = 48, ev_f9 = 67;
constexpr u8 usage_ctrl = 0xE0, usage_shift = 0xE1, usage_a = 0x04, usage_b = 0x05, usage_f9 = 0x42;

class recorder : public ::testing::Test {
protected:
    void SetUp() override { rec.start(); }

    macro_recorder_c::outcome key(std::uint16_t code, bool pressed) { return rec.key(code, pressed, t += 15, "k"); }
    void tap(std::uint16_t code)
    {
        key(code, true);
        key(code, false);
    }
    QList<u8> codes() const
    {
        QList<u8> out;
        for (const macro_event &e : list.events())
            out << e.code;
        return out;
    }
    QList<u32> delays() const
    {
        QList<u32> out;
        for (const macro_event &e : list.events())
            out << e.delay;
        return out;
    }

    fake_options options;
    macro_event_list_c list;
    macro_recorder_c rec{list, options};
    double t = 1000;
};

TEST_F(recorder, a_chord_and_a_tap_make_two_groups_with_the_fixed_delay)
{
    options.fixed = true;
    key(ev_ctrl, true);
    key(ev_a, true);
    key(ev_a, true); // the key is held: no second press
    key(ev_a, false);
    key(ev_ctrl, false);
    tap(ev_b);
    EXPECT_EQ(codes(), (QList<u8>{usage_ctrl, usage_a, usage_a, usage_ctrl, usage_b, usage_b}));
    EXPECT_EQ(list.groups().size(), 2);
    EXPECT_EQ(list.groups()[1].first, 4);
    EXPECT_EQ(delays(), (QList<u32>{10, 10, 10, 10, 10, 0}));
}

TEST_F(recorder, measured_delays_are_the_gaps_capped_at_65535_and_zero_when_off)
{
    rec.key(ev_a, true, 100, "A");
    rec.key(ev_a, false, 130.4, "A");
    rec.key(ev_b, true, 130.4 + 70000, "B");
    EXPECT_EQ(delays(), (QList<u32>{30, 65535, 0}));

    options.delays = false;
    rec.start();
    tap(ev_a);
    tap(ev_b);
    EXPECT_EQ(delays(), (QList<u32>{0, 0, 0, 0}));
}

TEST_F(recorder, a_release_of_a_key_held_from_before_is_a_group_of_its_own)
{
    key(ev_a, false);
    tap(ev_b);
    EXPECT_EQ(list.groups().size(), 2);
    EXPECT_EQ(list.groups()[0].count, 1);
}

TEST_F(recorder, the_stop_shortcut_takes_out_only_its_own_presses)
{
    options.shortcut = true;
    options.shortcut_usages = {usage_ctrl, usage_shift, usage_f9};
    tap(ev_a);
    key(ev_b, true);
    key(ev_ctrl, true);
    key(ev_shift, true);
    EXPECT_EQ(key(ev_f9, true), macro_recorder_c::outcome::none); // B is held too: not the shortcut
    key(ev_f9, false);
    key(ev_b, false);
    EXPECT_EQ(key(ev_f9, true), macro_recorder_c::outcome::stop_shortcut);
    EXPECT_EQ(codes(), (QList<u8>{usage_a, usage_a, usage_b, usage_f9, usage_f9, usage_b}));
    EXPECT_EQ(list.at(list.size() - 1).delay, 0u);
}

TEST_F(recorder, the_stop_shortcut_fires_with_keyboard_events_off)
{
    options.keyboard = false;
    options.shortcut = true;
    options.shortcut_usages = {usage_ctrl, usage_f9};
    rec.button(1, true, t += 5, {});
    rec.button(1, false, t += 5, {});
    key(ev_ctrl, true);
    EXPECT_EQ(key(ev_f9, true), macro_recorder_c::outcome::stop_shortcut);
    EXPECT_EQ(codes(), (QList<u8>{MACRO_CODE_LEFT_BUTTON, MACRO_CODE_LEFT_BUTTON}));
}

TEST_F(recorder, the_event_after_the_480th_is_refused)
{
    for (int i = 0; i < 240; ++i)
        tap(ev_a);
    EXPECT_EQ(list.size(), 480);
    // A wheel notch is never recorded, but at the limit it ends the recording like a click.
    EXPECT_EQ(rec.button(5, true, t, {}), macro_recorder_c::outcome::limit_reached);
    EXPECT_EQ(key(ev_b, true), macro_recorder_c::outcome::limit_reached);
    EXPECT_EQ(rec.button(3, true, t, {}), macro_recorder_c::outcome::limit_reached);
    EXPECT_EQ(list.size(), 480);
}

TEST_F(recorder, nothing_is_held_after_resuming)
{
    key(ev_ctrl, true);
    rec.resume(t += 5000); // Ctrl was let go while paused
    rec.key(ev_a, true, t + 20, "A");
    EXPECT_EQ(list.groups().size(), 2);
    EXPECT_EQ(list.at(0).delay, 20u);
}

TEST_F(recorder, only_the_ending_clicks_own_events_are_taken_out)
{
    auto on_save = [](QPoint p) { return p.x() > 500; };
    rec.button(1, true, t += 5, {10, 10});
    rec.button(1, false, t += 5, {10, 10});
    tap(ev_a);
    rec.remove_ending_click(on_save);
    EXPECT_EQ(list.size(), 4); // the last event is no click
    rec.button(1, true, t += 5, {600, 10});
    rec.button(1, false, t += 5, {600, 10});
    rec.remove_ending_click(on_save);
    EXPECT_EQ(codes(), (QList<u8>{MACRO_CODE_LEFT_BUTTON, MACRO_CODE_LEFT_BUTTON, usage_a, usage_a}));
    EXPECT_EQ(list.groups().size(), 2);
    // Only the press was heard before the recording ended.
    rec.button(1, true, t += 5, {600, 10});
    rec.remove_ending_click(on_save);
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.at(3).delay, 0u);
}

}
