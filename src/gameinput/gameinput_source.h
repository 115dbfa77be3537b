#pragma once
// The library's one contact with the platform's gamepads: the list of those present, with the
// identity that pairing needs, and their readings and rumble.
#include "platform/gamepads.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using gamepad_ptr = std::shared_ptr<platform::gamepad_i>;

/// The HID usage of a game pad: generic desktop page, game pad.
constexpr std::uint16_t generic_desktop_page = 0x01, game_pad_usage = 0x05;

/// One present gamepad.
struct gameinput_device_record {
    gamepad_ptr device;
    QString display_name;
    QString device_id;
    QString root_device_id;
    QString container_id;
    QString pnp_path;
    QString instance_path;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint16_t revision = 0;
    std::uint16_t usage_page = 0;
    std::uint16_t usage_id = 0;
    std::uint32_t rumble_motors = 0; ///< bit 0 low frequency, bit 1 high frequency
};

/// The four rumble levels as a caller gives them.
struct rumble_levels {
    float low_frequency = 0;
    float high_frequency = 0;
    float left_trigger = 0;
    float right_trigger = 0;
};

class GameInputSource {
public:
    using removal = std::function<void(const gamepad_ptr &)>;

    GameInputSource() = default;
    ~GameInputSource();
    GameInputSource(const GameInputSource &) = delete;
    GameInputSource &operator=(const GameInputSource &) = delete;

    /// Starts watching; the gamepads present are listed when it returns. True at once when it watches.
    bool init();
    void shutdown();
    std::vector<gameinput_device_record> snapshot() const;
    void set_removal_notification(removal notify) { m_on_removed = std::move(notify); }

    /// False, with the state and timestamp as they were, when there is no reading. The timestamp is
    /// of the monotonic clock, in microseconds.
    bool read_gamepad(const gamepad_ptr &device, platform::gamepad_state &state, std::uint64_t &timestamp) const;

private:
    void add_device(const gamepad_ptr &device);
    void remove_device(const gamepad_ptr &device);

    std::unique_ptr<platform::gamepad_watch_i> m_watch;
    mutable std::mutex m_device_lock;
    std::vector<gameinput_device_record> m_devices;
    removal m_on_removed;
};

/// The levels, each from 0 to 1, on a gamepad; a duration of 0 runs until the next call. False when
/// the device is gone.
bool apply_rumble_state(const gamepad_ptr &device, const rumble_levels &levels, std::uint32_t duration_ms);
