// The device simulator's gamepads: a reading takes the reports that its input connection brought
// since the last one, a rumble is a write on its control connection.
#include "platform/simulated/sim_gamepads.h"

#include "platform/linux/event_thread.h"
#include "platform/simulated/sim_protocol.h"

#include <atomic>
#include <map>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace platform::sim {
namespace {

gamepad_identity identity_of(const node_record &record)
{
    gamepad_identity identity;
    identity.name = record.product;
    identity.root_id = "sim:" + record.container_id;
    identity.stable_id = identity.root_id + "/" + std::to_string(record.interface_number);
    identity.instance_path = record.parent_chain.empty() ? std::string() : record.parent_chain.front();
    identity.container_id = record.container_id;
    identity.vendor_id = record.vendor_id;
    identity.product_id = record.product_id;
    identity.revision = record.release_number;
    identity.motors = motor_low_frequency | motor_high_frequency;
    return identity;
}

class sim_gamepad final : public gamepad_i {
public:
    sim_gamepad(gamepad_identity identity, int input, int control)
        : m_identity(std::move(identity)), m_input(input), m_control(control)
    {}

    ~sim_gamepad() override { release(); }

    const gamepad_identity &identity() const override { return m_identity; }
    bool valid() const override { return m_valid; }

    bool read(gamepad_state &state) override
    {
        std::lock_guard lock(m_lock);
        if (!m_valid)
            return false;
        pollfd ready{m_input, POLLIN, 0};
        while (poll(&ready, 1, 0) > 0) {
            const auto frame = receive_frame(m_input);
            if (!frame || frame->kind != frame::report) {
                release();
                return false;
            }
            if (const auto reading = decode_pad(frame->bytes))
                m_state = *reading;
        }
        state = m_state;
        return true;
    }

    bool set_rumble(float low_frequency, float high_frequency, std::uint32_t duration_ms) override
    {
        std::lock_guard lock(m_lock);
        if (!m_valid || !m_identity.motors)
            return false;
        message request = make(frame::write);
        request.bytes = encode_rumble({low_frequency, high_frequency, duration_ms});
        const auto answer = send_frame(m_control, request) ? receive_frame(m_control) : std::nullopt;
        if (!answer || answer->kind != frame::reply || answer->value < 0) {
            release();
            return false;
        }
        return true;
    }

    /// Unplugged: the connections are let go at once, though records may keep the gamepad for longer.
    void gone()
    {
        std::lock_guard lock(m_lock);
        release();
    }

private:
    /// Closes the connections; under the lock, or when nobody else can call.
    void release()
    {
        m_valid = false;
        for (int *fd : {&m_input, &m_control}) {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
    }

    const gamepad_identity m_identity;
    int m_input;
    int m_control;
    std::atomic<bool> m_valid{true};
    std::mutex m_lock;
    gamepad_state m_state;
};

class sim_gamepad_watch final : public gamepad_watch_i {
public:
    sim_gamepad_watch(std::string socket_path, int watch, gamepad_watch_i::handler on_change)
        : m_socket(std::move(socket_path)), m_watch(watch), m_on_change(std::move(on_change))
    {
        update();
        m_thread = std::make_unique<linux_impl::event_thread>([this] { return m_watch; }, [] { return POLLIN; },
                                                              [] { return -1; }, [this] { return drain(); });
    }

    ~sim_gamepad_watch() override
    {
        m_thread.reset();
        close(m_watch);
    }

private:
    bool drain()
    {
        pollfd ready{m_watch, POLLIN, 0};
        bool changed = false;
        while (poll(&ready, 1, 0) > 0) {
            const auto frame = receive_frame(m_watch);
            if (!frame) {
                leave_all();
                return false;
            }
            changed |= frame->kind == frame::change;
        }
        if (changed)
            update();
        return true;
    }

    /// Compares the simulator's gamepads with those reported so far.
    void update()
    {
        const auto answer = ask(m_socket, make(frame::list));
        if (!answer || answer->kind != frame::nodes)
            return;
        std::map<std::uint32_t, const node_record *> present;
        for (const auto &record : answer->nodes)
            if (record.kind == node_kind::gamepad)
                present[record.id] = &record;
        for (auto known = m_pads.begin(); known != m_pads.end();) {
            if (present.count(known->first)) {
                ++known;
                continue;
            }
            const auto pad = known->second;
            known = m_pads.erase(known);
            pad->gone();
            m_on_change(false, pad);
        }
        for (const auto &[id, record] : present) {
            if (m_pads.count(id))
                continue;
            const int input = open_connection(m_socket, frame::open_input, id);
            const int control = input < 0 ? -1 : open_connection(m_socket, frame::open_control, id);
            if (control < 0) {
                if (input >= 0)
                    close(input);
                continue;
            }
            auto pad = std::make_shared<sim_gamepad>(identity_of(*record), input, control);
            m_pads[id] = pad;
            m_on_change(true, pad);
        }
    }

    void leave_all()
    {
        for (auto &[id, pad] : m_pads) {
            pad->gone();
            m_on_change(false, pad);
        }
        m_pads.clear();
    }

    std::string m_socket;
    int m_watch;
    gamepad_watch_i::handler m_on_change;
    std::map<std::uint32_t, std::shared_ptr<sim_gamepad>> m_pads;
    std::unique_ptr<linux_impl::event_thread> m_thread;
};

} // namespace

std::unique_ptr<gamepad_watch_i> install_sim_gamepad_watch(const std::string &socket_path,
                                                           gamepad_watch_i::handler on_change)
{
    const int fd = open_watch(socket_path);
    return fd < 0 ? nullptr : std::make_unique<sim_gamepad_watch>(socket_path, fd, std::move(on_change));
}

}
