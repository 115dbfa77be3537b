#include "rig/device_simulator.h"

#include "platform/hid/hid_node.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace rig {
namespace {

using platform::sim::frame;
using platform::sim::make;
using platform::sim::message;
using platform::sim::node_kind;

// A device keeps the newest reports it received; lighting sends some every 50 ms.
constexpr std::size_t received_kept = 4096;
constexpr std::size_t reports_shown = 64;

std::string hex(const report &bytes)
{
    std::string text;
    char byte[4];
    for (auto b : bytes) {
        std::snprintf(byte, sizeof byte, "%02x", b);
        text += byte;
    }
    return text;
}

} // namespace

device_simulator::device_simulator(std::string socket_path) : m_path(std::move(socket_path))
{
    for (auto &model : standard_models())
        m_models[model.name] = model;
    sockaddr_un address{};
    if (m_path.size() >= sizeof address.sun_path)
        return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    unlink(m_path.c_str());
    m_listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(m_listener, 64) != 0) {
        if (m_listener >= 0)
            close(m_listener);
        m_listener = -1;
        return;
    }
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { serve(); });
}

device_simulator::~device_simulator()
{
    if (m_listener < 0)
        return;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    wake();
    m_thread.join();
    for (const auto &peer : m_clients)
        close(peer.fd);
    close(m_listener);
    close(m_wake);
    unlink(m_path.c_str());
}

void device_simulator::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(m_wake, &one, sizeof one);
}

void device_simulator::add_model(sim_model model)
{
    std::lock_guard lock(m_lock);
    m_models[model.name] = std::move(model);
}

const sim_model *device_simulator::model(const std::string &name) const
{
    const auto found = m_models.find(name);
    return found == m_models.end() ? nullptr : &found->second;
}

void device_simulator::serve()
{
    for (;;) {
        std::vector<pollfd> fds;
        {
            std::lock_guard lock(m_lock);
            if (m_stopping)
                return;
            fds.push_back({m_wake, POLLIN, 0});
            fds.push_back({m_listener, POLLIN, 0});
            for (const auto &peer : m_clients)
                fds.push_back({peer.fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        std::lock_guard lock(m_lock);
        if (fds[0].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto got = read(m_wake, &count, sizeof count);
        }
        if (fds[1].revents & POLLIN)
            accept_client();
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            auto peer =
                std::find_if(m_clients.begin(), m_clients.end(), [&](const client &c) { return c.fd == fds[i].fd; });
            if (peer == m_clients.end())
                continue;
            std::optional<message> frame;
            if (peer->kind != role::gone && (fds[i].revents & POLLIN))
                frame = platform::sim::receive_frame(peer->fd);
            if (!frame || !handle(*peer, *frame)) {
                close(peer->fd);
                m_clients.erase(peer);
            }
        }
    }
}

void device_simulator::accept_client()
{
    const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        m_clients.push_back({fd});
}

std::pair<device_simulator::plugged *, device_simulator::node *> device_simulator::find_node(std::uint32_t id)
{
    for (auto &[name, device] : m_plugged)
        for (auto &n : device.nodes)
            if (n.id == id)
                return {&device, &n};
    return {nullptr, nullptr};
}

bool device_simulator::handle(client &peer, const message &frame)
{
    auto reply = make(frame::reply);
    switch (frame.kind) {
    case frame::list: {
        if (m_on_listing)
            m_on_listing();
        auto answer = make(frame::nodes);
        for (const auto &[name, device] : m_plugged)
            for (const auto &n : device.nodes)
                answer.nodes.push_back(n.record);
        return platform::sim::send_frame(peer.fd, answer);
    }
    case frame::open_input:
    case frame::open_control: {
        const auto [device, n] = find_node(frame.id);
        if (peer.kind != role::unknown || !n ||
            (n->record.kind != node_kind::hid && n->record.kind != node_kind::gamepad)) {
            reply.value = -1;
            platform::sim::send_frame(peer.fd, reply);
            return false;
        }
        peer.kind = frame.kind == frame::open_input ? role::input : role::control;
        peer.node = frame.id;
        if (!platform::sim::send_frame(peer.fd, reply))
            return false;
        // A gamepad's sticks and buttons stay where they are: a reader learns them at once.
        if (peer.kind == role::input && n->record.kind == node_kind::gamepad) {
            auto state = make(frame::report);
            state.bytes = platform::sim::encode_pad(device->pad);
            return platform::sim::send_frame(peer.fd, state);
        }
        return true;
    }
    case frame::watch:
        peer.kind = role::watch;
        return platform::sim::send_frame(peer.fd, reply);
    case frame::command: {
        auto answer = make(frame::text);
        m_lock.unlock();
        answer.text = run_command(frame.text);
        m_lock.lock();
        return platform::sim::send_frame(peer.fd, answer);
    }
    default: {
        if (peer.kind != role::control)
            return false;
        auto answer = answer_control(peer.node, frame);
        const auto [device, n] = find_node(peer.node);
        if (frame.kind == frame::write && n && n->record.kind == node_kind::gamepad && device->holding_rumble) {
            device->held_answers.emplace_back(peer.fd, std::move(answer));
            return true;
        }
        return platform::sim::send_frame(peer.fd, answer);
    }
    }
}

message device_simulator::answer_control(std::uint32_t node_id, const message &frame)
{
    auto reply = make(frame::reply);
    const auto [device, n] = find_node(node_id);
    if (!n) {
        reply.value = -1;
        reply.text = "unplugged";
        return reply;
    }
    switch (frame.kind) {
    case frame::write:
        if (n->record.kind == node_kind::gamepad) {
            const auto rumble = platform::sim::decode_rumble(frame.bytes);
            if (!rumble) {
                reply.value = -1;
                reply.text = "not a rumble";
                break;
            }
            if (device->rumbles.size() >= received_kept)
                device->rumbles.erase(device->rumbles.begin(), device->rumbles.begin() + received_kept / 2);
            device->rumbles.push_back(*rumble);
            reply.value = static_cast<std::int32_t>(frame.bytes.size());
            break;
        }
        if (device->received.size() >= received_kept)
            device->received.erase(device->received.begin(), device->received.begin() + received_kept / 2);
        device->received.push_back({received_report::output, n->interface, frame.bytes});
        reply.value = static_cast<std::int32_t>(frame.bytes.size());
        break;
    case frame::set_feature:
        if (frame.bytes.empty() || !n->features.count(frame.bytes[0])) {
            reply.value = -1;
            reply.text = "no such feature report";
            break;
        }
        device->received.push_back({received_report::feature, n->interface, frame.bytes});
        n->features[frame.bytes[0]] = frame.bytes;
        reply.value = static_cast<std::int32_t>(frame.bytes.size());
        break;
    case frame::get_feature: {
        const auto found = frame.bytes.empty() ? n->features.end() : n->features.find(frame.bytes[0]);
        if (found == n->features.end()) {
            reply.value = -1;
            reply.text = "no such feature report";
            break;
        }
        reply.bytes = found->second;
        reply.bytes.resize(std::min<std::size_t>(reply.bytes.size(), std::max(frame.value, 0)));
        reply.value = static_cast<std::int32_t>(reply.bytes.size());
        break;
    }
    case frame::indexed_string: {
        const std::string *strings[] = {&device->model->manufacturer, &device->model->product,
                                        &device->model->serial_number};
        if (frame.value < 1 || frame.value > 3) {
            reply.value = -1;
            reply.text = "no such string";
        } else {
            reply.text = *strings[frame.value - 1];
        }
        break;
    }
    default:
        reply.value = -1;
        reply.text = "unknown request";
    }
    return reply;
}

void device_simulator::announce(bool arrived, const plugged &device)
{
    for (const auto &n : device.nodes) {
        auto change = make(frame::change);
        change.value = arrived ? 1 : 0;
        change.vendor_id = n.record.vendor_id;
        change.product_id = n.record.product_id;
        for (const auto &peer : m_clients)
            if (peer.kind == role::watch)
                platform::sim::send_frame(peer.fd, change);
    }
}

bool device_simulator::plug(const std::string &name, std::uint16_t hub_vendor_id, std::uint16_t hub_product_id)
{
    std::lock_guard lock(m_lock);
    const auto *found = model(name);
    if (!found || m_plugged.count(name))
        return false;
    plugged device{found, {}, {}, 100, {}, {}, false, {}};
    auto record_of = [&](node_kind kind, int interface) {
        platform::sim::node_record record;
        record.kind = kind;
        record.id = m_next_id++;
        record.vendor_id = found->vendor_id;
        record.product_id = found->product_id;
        record.release_number = found->release_number;
        record.interface_number = interface;
        record.serial_number = found->serial_number;
        record.manufacturer = found->manufacturer;
        record.product = found->product;
        record.container_id = platform::sim::container_id_for(found->name);
        record.hub_vendor_id = hub_vendor_id;
        record.hub_product_id = hub_product_id;
        return record;
    };
    auto usb = record_of(node_kind::usb_device, -1);
    const std::string usb_name = "usb" + std::to_string(usb.id);
    usb.parent_chain = {platform::hid::usb_device_entry(
        found->vendor_id, found->product_id, found->serial_number.empty() ? usb_name : found->serial_number)};
    device.nodes.push_back({usb.id, -1, usb, {}});
    for (const auto &interface : found->interfaces) {
        auto record = record_of(interface.kind, interface.number);
        // The interface's USB part, and the HID device above a HID interface.
        record.parent_chain = {platform::hid::usb_interface_entry(found->vendor_id, found->product_id, interface.number,
                                                                  usb_name + ":1." + std::to_string(interface.number)),
                               usb.parent_chain.front()};
        if (interface.kind == node_kind::hid)
            record.parent_chain.insert(record.parent_chain.begin(),
                                       platform::hid::hid_device_entry(found->vendor_id, found->product_id,
                                                                       "sim" + std::to_string(record.id)));
        record.descriptor = interface.descriptor;
        record.port_name = interface.port_name;
        auto features = interface.features;
        if (found->previous_suite && interface.number == found->battery_interface &&
            features.count(found->battery_feature) && features[found->battery_feature].size() > 3)
            features[found->battery_feature][3] = 1;
        device.nodes.push_back({record.id, interface.number, record, std::move(features)});
    }
    announce(true, device);
    m_plugged.emplace(name, std::move(device));
    return true;
}

bool device_simulator::unplug(const std::string &name)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    if (found == m_plugged.end())
        return false;
    for (auto &peer : m_clients)
        for (const auto &n : found->second.nodes)
            if ((peer.kind == role::input || peer.kind == role::control) && peer.node == n.id) {
                // The peer sees the hang-up; the serving thread closes the socket.
                shutdown(peer.fd, SHUT_RDWR);
                peer.kind = role::gone;
            }
    announce(false, found->second);
    m_plugged.erase(found);
    wake();
    return true;
}

void device_simulator::deliver(plugged &device, const sim_input &input)
{
    for (const auto &n : device.nodes) {
        if (n.interface != input.interface || n.record.kind != node_kind::hid)
            continue;
        auto frame = make(frame::report);
        frame.bytes = input.bytes;
        for (const auto &peer : m_clients)
            if (peer.kind == role::input && peer.node == n.id)
                platform::sim::send_frame(peer.fd, frame, false); // a reader that never reads stalls nobody
    }
}

bool device_simulator::send_input(const std::string &name, int interface, const report &bytes)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    if (found == m_plugged.end())
        return false;
    deliver(found->second, {interface, bytes});
    return true;
}

bool device_simulator::press(const std::string &name, int button)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    if (found == m_plugged.end() || !found->second.model->press)
        return false;
    for (const auto &input : found->second.model->press(button))
        deliver(found->second, input);
    return true;
}

bool device_simulator::set_battery(const std::string &name, int level)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    if (found == m_plugged.end() || !found->second.model->battery || level < 0 || level > 100)
        return false;
    auto &device = found->second;
    device.battery = level;
    for (auto &n : device.nodes)
        if (n.interface == device.model->battery_interface && n.features.count(device.model->battery_feature))
            n.features[device.model->battery_feature][1] = static_cast<std::uint8_t>(level);
    for (const auto &input : device.model->battery(level))
        deliver(device, input);
    return true;
}

bool device_simulator::set_pad(const std::string &name, const platform::gamepad_state &state)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    if (found == m_plugged.end())
        return false;
    auto frame = make(frame::report);
    frame.bytes = platform::sim::encode_pad(state);
    bool has_pad = false;
    for (const auto &n : found->second.nodes) {
        if (n.record.kind != node_kind::gamepad)
            continue;
        has_pad = true;
        for (const auto &peer : m_clients)
            if (peer.kind == role::input && peer.node == n.id)
                platform::sim::send_frame(peer.fd, frame, false);
    }
    found->second.pad = state;
    return has_pad;
}

std::vector<platform::sim::rumble_request> device_simulator::rumbles(const std::string &name)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    return found == m_plugged.end() ? std::vector<platform::sim::rumble_request>{} : found->second.rumbles;
}

bool device_simulator::hold_rumble(const std::string &name, bool hold)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    if (found == m_plugged.end())
        return false;
    found->second.holding_rumble = hold;
    if (!hold)
        for (const auto &[fd, answer] : std::exchange(found->second.held_answers, {}))
            // Only to a writer that is still connected.
            if (std::any_of(m_clients.begin(), m_clients.end(), [fd = fd](const client &c) { return c.fd == fd; }))
                platform::sim::send_frame(fd, answer);
    return true;
}

std::vector<received_report> device_simulator::received(const std::string &name)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    return found == m_plugged.end() ? std::vector<received_report>{} : found->second.received;
}

void device_simulator::on_listing(std::function<void()> hook)
{
    std::lock_guard lock(m_lock);
    m_on_listing = std::move(hook);
}

int device_simulator::open_connections(const std::string &name)
{
    std::lock_guard lock(m_lock);
    const auto found = m_plugged.find(name);
    if (found == m_plugged.end())
        return 0;
    int count = 0;
    for (const auto &peer : m_clients)
        for (const auto &n : found->second.nodes)
            count += (peer.kind == role::input || peer.kind == role::control) && peer.node == n.id;
    return count;
}

std::string device_simulator::show()
{
    std::lock_guard lock(m_lock);
    std::ostringstream text;
    for (const auto &[name, device] : m_plugged) {
        char ids[16];
        std::snprintf(ids, sizeof ids, "%04x:%04x", device.model->vendor_id, device.model->product_id);
        text << name << ' ' << ids << " battery " << device.battery << '\n';
        // The newest reports only: the answer is one packet, and lighting fills the list in seconds.
        const std::size_t older = device.received.size() - std::min(device.received.size(), reports_shown);
        if (older > 0)
            text << "  (" << older << " older reports)\n";
        for (auto r = device.received.begin() + std::ptrdiff_t(older); r != device.received.end(); ++r)
            text << "  " << (r->kind == received_report::output ? "output" : "feature") << " interface "
                 << r->interface << ' ' << hex(r->bytes) << '\n';
        for (const auto &r : device.rumbles)
            text << "  rumble " << r.low_frequency << ' ' << r.high_frequency << " for " << r.duration_ms << " ms\n";
    }
    return text.str().empty() ? "nothing plugged\n" : text.str();
}

std::string device_simulator::run_command(const std::string &line)
{
    std::istringstream words(line);
    std::string verb, name, argument;
    words >> verb >> name >> argument;
    bool done = false;
    if (verb == "show")
        return show();
    if (verb == "plug") {
        unsigned hub_vendor = 0, hub_product = 0;
        if (!argument.empty() && std::sscanf(argument.c_str(), "%x:%x", &hub_vendor, &hub_product) != 2)
            return "error: the hub is given as VVVV:PPPP\n";
        done = plug(name, static_cast<std::uint16_t>(hub_vendor), static_cast<std::uint16_t>(hub_product));
    } else if (verb == "unplug") {
        done = unplug(name);
    } else if (verb == "press" || verb == "battery") {
        char *end = nullptr;
        const long value = std::strtol(argument.c_str(), &end, 0);
        if (argument.empty() || *end)
            return "error: " + verb + " needs a number\n";
        done = verb == "press" ? press(name, static_cast<int>(value)) : set_battery(name, static_cast<int>(value));
    } else if (verb == "pad") {
        platform::gamepad_state state;
        char *end = nullptr;
        state.buttons = static_cast<std::uint32_t>(std::strtoul(argument.c_str(), &end, 0));
        auto &numbers = words;
        if (argument.empty() || *end)
            return "error: pad needs the buttons as a number\n";
        numbers >> state.left_x >> state.left_y >> state.right_x >> state.right_y >> state.left_trigger >>
            state.right_trigger;
        if (numbers.fail())
            return "error: pad needs the buttons, four stick axes and two triggers\n";
        done = set_pad(name, state);
    } else {
        return "error: the commands are plug, unplug, press, battery, pad and show\n";
    }
    return done ? "ok\n" : "error: " + verb + " " + name + " failed\n";
}

}
