#pragma once
// The recording options as the recorder reads them, at the moment it needs each one. The macro
// page holds them (its switches and MacroSettings.ini) and answers here.
#include "shared/framework.h"

#include <QList>

class macro_recording_options_i {
public:
    /// Keys are recorded and kept from every other program; off, the keyboard is only watched
    /// for the stop shortcut and keys reach the other programs.
    virtual bool is_keyboard_events() = 0;
    /// The left, right and middle buttons are recorded; they always reach the other programs.
    virtual bool is_mouse_clicks() = 0;
    /// Off, every delay is 0.
    virtual bool is_record_delays() = 0;
    /// Every delay is `fixed_delay` in place of the measured gap.
    virtual bool is_fixed_delays() = 0;
    /// Milliseconds.
    virtual int fixed_delay() = 0;
    virtual bool is_shortcut_enabled() = 0;
    /// The stop shortcut: HID usages in press order, each at most once; empty when none.
    virtual QList<u8> shortcut_keys() = 0;

protected:
    ~macro_recording_options_i() = default;
};
