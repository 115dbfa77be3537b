#pragma once
// The colours that the simulated devices' Quickdeck keys received.
#include "devices/sim_fixture.h"

#include <QColor>
#include <QList>

namespace quickdeck_keys_seen {

/// The keyboard's Quickdeck keys are F13 and the keys after it, in the sample module's order.
constexpr int first_key = 0x68;
constexpr int suite_key = 6, mute_speaker_key = 8, volume_up_key = 12, cpu_key = 14, memory_key = 15,
              mouse_battery_key = 16, keyboard_battery_key = 17;

/// The colours that a device's Quickdeck key received, in order.
inline QList<QColor> key_colors(const std::string &device, int key)
{
    QList<QColor> colors;
    for (const auto &report : rig::simulator().received(device)) {
        const auto &b = report.bytes;
        if (report.kind == rig::received_report::output && b.size() >= 6 && b[0] == 0x11 && b[1] == 0x03 && b[2] == key)
            colors.append(QColor(b[3], b[4], b[5]));
    }
    return colors;
}

inline QColor last_color(const std::string &device, int key)
{
    const QList<QColor> colors = key_colors(device, key);
    return colors.isEmpty() ? QColor() : colors.last();
}

} // namespace quickdeck_keys_seen
