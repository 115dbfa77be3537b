#pragma once
// Pretend HID devices for the simulated back end: they can be plugged, unplugged, pressed and
// given a battery level while the suite runs, and they keep the reports they receive.
#include "platform/simulated/sim_protocol.h"

#include <functional>
#include <map>
#include <mutex>
#include <thread>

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
};

/// A report that a plugged device received.
struct received_report {
    enum kind { output, feature } kind;
    int interface;
    report bytes;
};

/// The invented vendor of the simulated devices.
constexpr std::uint16_t sim_vendor = 0x3A17;

class device_simulator {
public:
    /// Listens at the socket path and serves from a thread of its own.
    explicit device_simulator(std::string socket_path);
    ~device_simulator();

    device_simulator(const device_simulator &) = delete;
    device_simulator &operator=(const device_simulator &) = delete;

    /// "mouse" (three HID interfaces, one of them with two collections; button 5 also steps its DPI),
    /// "keyboard" (key 0x65 also reports a layer shift), "headset"
    /// (two collections on one interface and a serial port), "receiver" (meant to be plugged
    /// below a hub), "classic" (of the previous product generation), "faulty" (its module file
    /// is damaged) and "broken" (a malformed report descriptor).
    static std::vector<sim_model> standard_models();

    bool listening() const { return m_listener >= 0; }
    const std::string &socket_path() const { return m_path; }
    void add_model(sim_model model);

    bool plug(const std::string &name, std::uint16_t hub_vendor_id = 0, std::uint16_t hub_product_id = 0);
    bool unplug(const std::string &name);
    bool press(const std::string &name, int button);
    bool set_battery(const std::string &name, int level);
    bool send_input(const std::string &name, int interface, const report &bytes);
    std::vector<received_report> received(const std::string &name);
    /// How many connections a device's interfaces hold open.
    int open_connections(const std::string &name);

    /// "plug NAME [VVVV:PPPP]" (the hub above it), "unplug NAME", "press NAME BUTTON",
    /// "battery NAME LEVEL", "show"; answers "ok", a listing or "error: ...".
    std::string run_command(const std::string &line);

private:
    struct node {
        std::uint32_t id;
        int interface;
        platform::sim::node_record record;
        std::map<std::uint8_t, report> features;
    };
    struct plugged {
        const sim_model *model;
        std::vector<node> nodes;
        std::vector<received_report> received;
        int battery = 100;
    };
    enum class role { unknown, input, control, watch, gone };
    struct client {
        int fd;
        role kind = role::unknown;
        std::uint32_t node = 0;
    };

    void serve();
    void accept_client();
    /// False when the client is to be dropped.
    bool handle(client &peer, const platform::sim::message &frame);
    platform::sim::message answer_control(std::uint32_t node_id, const platform::sim::message &frame);
    const sim_model *model(const std::string &name) const;
    std::pair<plugged *, node *> find_node(std::uint32_t id);
    void announce(bool arrived, const plugged &device);
    void deliver(plugged &device, const sim_input &input);
    void wake();
    std::string show();

    std::string m_path;
    int m_listener = -1;
    int m_wake = -1;
    bool m_stopping = false;
    std::mutex m_lock;
    std::map<std::string, sim_model> m_models;
    std::map<std::string, plugged> m_plugged;
    std::vector<client> m_clients;
    std::uint32_t m_next_id = 1;
    std::thread m_thread;
};

}
