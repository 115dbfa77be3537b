#pragma once
// Pretend HID devices that tests plug, unplug, press and give a battery level, and that keep the
// reports they receive: the same devices for each back end of the HID facility.
#include "platform/simulated/sim_protocol.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rig {

using report = std::vector<std::uint8_t>;

struct sim_interface {
    platform::sim::node_kind kind = platform::sim::node_kind::hid;
    int number = -1;
    report descriptor;
    std::string port_name;
    /// Feature reports by id, as the device holds them at plugging.
    std::map<std::uint8_t, report> features;
};

/// An input report on one interface.
struct sim_input {
    int interface = 0;
    report bytes;
};

struct sim_model {
    std::string name;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::uint16_t release_number = 0x0100;
    std::string manufacturer, product, serial_number;
    std::vector<sim_interface> interfaces;
    /// The reports that pressing and releasing a button sends.
    std::function<std::vector<sim_input>(int button)> press;
    /// The reports that a new battery level sends; the level also goes into the battery
    /// feature report.
    std::function<std::vector<sim_input>(int level)> battery;
    int battery_interface = -1;
    std::uint8_t battery_feature = 0;
    /// A device that the previous suite drives; its battery feature report says so in byte 3.
    bool previous_suite = false;
};

/// A report that a plugged device received.
struct received_report {
    enum kind { output, feature } kind;
    int interface;
    report bytes;
};

/// The invented vendor of the simulated devices.
constexpr std::uint16_t sim_vendor = 0x3A17;
/// The maker's second vendor id.
constexpr std::uint16_t second_vendor = 0x3A18;

/// "gamepad" (a game-pad HID interface 0 and the gamepad of the same USB interface) and
/// "twinpad" (the same, with two game-pad collections on that interface, which tie in pairing),
/// "mouse" (three HID interfaces, one of them with two collections; button 5 also steps its DPI),
/// "keyboard" (key 0x65 also reports a layer shift), "headset"
/// (two collections on one interface and a serial port), "receiver" (meant to be plugged below a
/// hub), "classic" (of the previous product generation), "faulty" (its module file is damaged)
/// and "broken" (a malformed report descriptor).
std::vector<sim_model> standard_models();

/// The standard models as one back end of the HID facility sees them.
class device_bench {
public:
    virtual ~device_bench() = default;

    /// Plugs a model, below a hub with these ids when they are given.
    virtual bool plug(const std::string &name, std::uint16_t hub_vendor_id = 0, std::uint16_t hub_product_id = 0) = 0;
    virtual bool unplug(const std::string &name) = 0;
    virtual bool press(const std::string &name, int button) = 0;
    virtual bool set_battery(const std::string &name, int level) = 0;
    virtual bool send_input(const std::string &name, int interface, const report &bytes) = 0;
    virtual std::vector<received_report> received(const std::string &name) = 0;
    /// Moves a plugged gamepad's sticks and triggers and presses its buttons as the state says.
    virtual bool set_pad(const std::string &name, const platform::gamepad_state &state) = 0;
    /// The rumble that a plugged gamepad was asked for, oldest first; a stop has zero levels.
    virtual std::vector<platform::sim::rumble_request> rumbles(const std::string &name) = 0;
    /// Whether the back end reads the device's strings by index; the system's can't.
    virtual bool has_indexed_strings() const = 0;
};

}
