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

    bool keyboard_events_enabled() override { return keyboard; }
    bool mouse_clicks_enabled() override { return mouse; }
    bool delays_enabled() override { return delays; }
    bool fixed_delay_enabled() override { return fixed; }
    int delay_time() override { return fixed_ms; }
    bool shortcut_enabled() override { return shortcut; }
    QList<u8> shortcut_keys() override { return shortcut_usages; }
};
