#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// The buttons of a gamepad, one bit each.
enum gamepad_button : std::uint32_t {
    pad_menu = 1u << 0,  ///< the right one of the two small middle buttons
    pad_view = 1u << 1,  ///< the left one
    pad_south = 1u << 2, ///< the face buttons by their place
    pad_east = 1u << 3,
    pad_west = 1u << 4,
    pad_north = 1u << 5,
    pad_dpad_up = 1u << 6,
    pad_dpad_down = 1u << 7,
    pad_dpad_left = 1u << 8,
    pad_dpad_right = 1u << 9,
    pad_left_shoulder = 1u << 10,
    pad_right_shoulder = 1u << 11,
    pad_left_stick = 1u << 12, ///< a stick pressed down
    pad_right_stick = 1u << 13,
    pad_guide = 1u << 14, ///< the maker's button in the middle
};

/// The rumble motors of a gamepad, one bit each.
enum gamepad_motor : std::uint32_t {
    motor_low_frequency = 1u << 0,
    motor_high_frequency = 1u << 1,
};

/// What names a gamepad and the physical device that it belongs to.
struct gamepad_identity {
    std::string name;
    /// Stays the same for as long as the gamepad stays plugged in, and differs between two gamepads.
    std::string stable_id;
    /// The same for the gamepad's whole device.
    std::string root_id;
    /// The device path of the gamepad's USB interface 0, as the HID facility's parent chains write it; empty
    /// when it has none.
    std::string instance_path;
    /// The physical device, as 36 lower-case characters; empty when unknown.
    std::string container_id;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint16_t revision = 0;
    std::uint32_t motors = 0; ///< `gamepad_motor` bits
};

/// One reading: sticks from -1 to 1 with up and right positive, triggers from 0 to 1.
struct gamepad_state {
    std::uint32_t buttons = 0; ///< `gamepad_button` bits
    float left_x = 0, left_y = 0, right_x = 0, right_y = 0;
    float left_trigger = 0, right_trigger = 0;
};

/// A present gamepad; shared by whoever keeps it. Once it is unplugged it reads as not valid and every
/// call fails. Calls may come from any thread.
class gamepad_i {
public:
    virtual const gamepad_identity &identity() const = 0;
    virtual bool valid() const = 0;
    /// Takes what the gamepad reported since the last reading; false once it is gone.
    virtual bool read(gamepad_state &state) = 0;
    /// Levels from 0 to 1; a duration of 0 runs until the next call. False when the gamepad is gone or
    /// can't rumble.
    virtual bool set_rumble(float low_frequency, float high_frequency, std::uint32_t duration_ms) = 0;

    virtual ~gamepad_i() = default;
};

/// Reports every gamepad that arrives or leaves for as long as it lives: first, before `install` returns,
/// those that are present. The handler runs on a thread of the watch's own.
class gamepad_watch_i {
public:
    using handler = std::function<void(bool arrived, const std::shared_ptr<gamepad_i> &pad)>;

    /// The device simulator's gamepads when ORVEX_SIMULATED_DEVICES names its socket, else the system's.
    /// Null when the source can't be watched.
    static std::unique_ptr<gamepad_watch_i> install(handler on_change);

    virtual ~gamepad_watch_i() = default;
};

/// The longest rumble that a gamepad ends by itself.
constexpr std::uint32_t longest_device_rumble_ms = 32767;

}
