#pragma once
// MacroSettings.ini: the recording options of the macro page, read when the page is built and
// written when it goes.
#include "shared/framework.h"

#include <QList>
#include <QString>
#include <optional>

struct recording_options_file {
    bool keyboard_events = false;
    bool mouse_clicks = false;
    bool wheel_scroll = false;
    bool record_delays = false;
    bool shortcut_enabled = false;
    /// HID usages of the stop shortcut, one for each key.
    QList<u8> shortcut;
    bool custom_delays = false;
    bool fixed_delays = false;
    int delay_ms = 10;

    bool operator==(const recording_options_file &) const = default;
};

/// The file in the settings folder.
QString recording_options_path();
/// None when there is no file: the page keeps the states it was built with. A key that is missing
/// reads as false, 10 ms or no shortcut.
std::optional<recording_options_file> read_recording_options(const QString &path);
/// False when the file could not be written.
bool write_recording_options(const QString &path, const recording_options_file &options);
