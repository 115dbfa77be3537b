#pragma once
// The press of a reactive effect's LED, moved from the caller's thread to the effect's.
#include "shared/framework.h"

#include <optional>

class QEvent;
class QObject;

struct led_press {
    u16 device_id = 0;
    int led_id = -1;
    bool pressed = false;
};

inline constexpr int press_event_type = 1000;

void post_press(QObject *effect, u16 device_id, int led_id, int value);
/// The press that an event carries; none for other events and for LED ids below 0.
std::optional<led_press> read_press(QEvent *event);
