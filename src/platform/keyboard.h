#pragma once
// The desktop's keyboard: taking all of it for a while, typing on it, and the names of its keys.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct key_event {
    /// The key in the kernel's input-layer numbering (evdev).
    std::uint16_t evdev_code = 0;
    bool pressed = false;
};

/// Swallows every key of the desktop, so that no program sees them, for as long as it lives.
/// Auto-repeated presses are dropped. The handler runs on a thread of the capture's own.
class keyboard_capture_i {
public:
    using handler = std::function<void(const key_event &)>;

    /// Null when there is no desktop keyboard or another program holds it.
    static std::unique_ptr<keyboard_capture_i> start(handler on_key);

    virtual ~keyboard_capture_i() = default;
};

/// Reports every key of the desktop without taking it from anyone, for as long as it lives.
/// Auto-repeated presses are dropped. The handler runs on a thread of the watch's own.
class keyboard_watch_i {
public:
    using handler = std::function<void(const key_event &)>;

    /// Null when the desktop offers no global input.
    static std::unique_ptr<keyboard_watch_i> start(handler on_key);

    virtual ~keyboard_watch_i() = default;
};

/// Presses and releases keys of the desktop as if they were typed, for as long as it lives.
class key_synthesizer_i {
public:
    /// Null when there is no desktop or it takes no synthesised keys.
    static std::unique_ptr<key_synthesizer_i> open();

    /// Presses or releases one key at once; false when the desktop didn't take it.
    virtual bool send(std::uint16_t evdev_code, bool pressed) = 0;

    virtual ~key_synthesizer_i() = default;
};

/// The name of a key in the desktop's current keyboard layout ("A", "Right Shift", "Enter");
/// empty when the key or the layout is unknown.
std::string key_name(std::uint16_t evdev_code);

}
