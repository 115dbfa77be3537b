#pragma once
// Recording options as plain fields.
#include "macros/editor/recording_options.h"

struct fake_options : macro_recording_options_i {
    bool keyboard = true;
    bool mouse = true;
    bool delays = true;
    bool fixed = false;
    int fixed_ms = 10;
    bool shortcut = false;
    QList<u8> shortcut_usages;

    bool is_keyboard_events() override { return keyboard; }
    bool is_mouse_clicks() override { return mouse; }
    bool is_record_delays() override { return delays; }
    bool is_fixed_delays() override { return fixed; }
    int fixed_delay() override { return fixed_ms; }
    bool is_shortcut_enabled() override { return shortcut; }
    QList<u8> shortcut_keys() override { return shortcut_usages; }
};
