#pragma once
// The pretend devices for the simulated back end, served at a socket while the suite runs.
#include "rig/device_bench.h"

#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace rig {

class device_simulator : public device_bench {
public:
    /// Listens at the socket path and serves from a thread of its own.
    explicit device_simulator(std::string socket_path);
    ~device_simulator() override;

    device_simulator(const device_simulator &) = delete;
    device_simulator &operator=(const device_simulator &) = delete;

    bool listening() const { return m_listener >= 0; }
    const std::string &socket_path() const { return m_path; }
    void add_model(sim_model model);

    bool plug(const std::string &name, std::uint16_t hub_vendor_id = 0, std::uint16_t hub_product_id = 0) override;
    bool unplug(const std::string &name) override;
    bool press(const std::string &name, int button) override;
    bool set_battery(const std::string &name, int level) override;
    bool send_input(const std::string &name, int interface, const report &bytes) override;
    std::vector<received_report> received(const std::string &name) override;
    bool set_pad(const std::string &name, const platform::gamepad_state &state) override;
    std::vector<platform::sim::rumble_request> rumbles(const std::string &name) override;
    bool has_indexed_strings() const override { return true; }
    /// Held, a plugged gamepad takes rumble writes (`rumbles` lists them) but answers none, as a
    /// device that is slow to answer: each writer waits. Let go, it answers the writes it held, and
    /// the next ones at once.
    bool hold_rumble(const std::string &name, bool hold);
    /// How many connections a device's interfaces hold open.
    int open_connections(const std::string &name);
    /// Runs on the simulator's thread at each listing of the devices, before the answer: the
    /// lister waits for it. It may not call the simulator. An empty one runs nothing.
    void on_listing(std::function<void()> hook);

    /// "plug NAME [VVVV:PPPP]" (the hub above it), "unplug NAME", "press NAME BUTTON",
    /// "battery NAME LEVEL", "pad NAME BUTTONS LX LY RX RY LT RT" (a gamepad's buttons as a number,
    /// sticks from -1 to 1, triggers from 0 to 1), "show" (with each gamepad's rumble); answers "ok",
    /// a listing or "error: ...".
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
        platform::gamepad_state pad;
        std::vector<platform::sim::rumble_request> rumbles;
        bool holding_rumble = false;
        /// The answers to the rumble writes held, with the connection of each.
        std::vector<std::pair<int, platform::sim::message>> held_answers;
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
    std::function<void()> m_on_listing;
    std::thread m_thread;
};

}
