#include "rig/umockdev_bench.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace rig {

struct umockdev_bench::node {
    umockdev_bench *bench = nullptr;
    plugged *device = nullptr;
    int interface = -1;
    std::string devnode;
    int device_end = -1; ///< the pty's master: one byte written for each waiting report
    int node_end = -1;   ///< the bench's own descriptor of the pty's other end, to take those bytes
    std::deque<report> waiting;
    std::map<std::uint8_t, report> features;
    UMockdevIoctlBase *handler = nullptr;
    /// An event node of a gamepad rather than a hidraw node.
    bool evdev = false;
    std::map<int, int> axes; ///< the gamepad's axis values by code
    std::uint32_t buttons = 0;
    ff_effect effect{};
};

struct umockdev_bench::plugged {
    const sim_model *model = nullptr;
    std::vector<std::unique_ptr<node>> nodes;
    std::vector<received_report> received;
    std::vector<gchar *> paths; ///< in the order of adding
    std::vector<gchar *> node_paths;
    std::map<int, gchar *> interfaces; ///< the USB interfaces by number
    std::vector<platform::sim::rumble_request> rumbles;
};

namespace {

std::string hex(unsigned value, int digits)
{
    char text[12];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

bool under_umockdev()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "umockdev");
}

// A program that uses the bench starts again under umockdev's preload library, with its arguments.
[[maybe_unused]] const bool restarted = [] {
    if (under_umockdev())
        return false;
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close(); // not inherited by the program that follows
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size(); at = line.find('\0', at) + 1)
        words.emplace_back(line.c_str() + at);
    char program[4096] = {};
    if (words.empty() || readlink("/proc/self/exe", program, sizeof program - 1) <= 0)
        return false;
    words[0] = program;
    std::vector<char *> arguments{const_cast<char *>("umockdev-wrapper")};
    for (auto &word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    return false; // the bench reports that it is not ready
}();

// A program that leads a session of its own and has no terminal, as one started detached does,
// takes the first terminal that it opens as its own: the first node that the back end opens,
// which is the bench's pty. Unplugged, it would end the program with SIGHUP. Such a program holds
// a terminal of the bench's instead, for its whole run.
void hold_a_terminal()
{
    if (getsid(0) != getpid())
        return;
    const int current = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (current >= 0) {
        close(current);
        return;
    }
    // The terminal stays while its master end is open; the end that the program would count as
    // a node is closed.
    int master = -1, terminal = -1;
    if (openpty(&master, &terminal, nullptr, nullptr, nullptr) == 0) {
        [[maybe_unused]] const int held = ioctl(terminal, TIOCSCTTY, 0);
        close(terminal);
        fcntl(master, F_SETFD, FD_CLOEXEC);
    }
}

// The gamepad's axes as its event node reports them, and its buttons by code: a table of the bench's
// own, so that a mapping that the back end gets wrong shows.
struct pad_axis {
    int code, minimum, maximum;
    float platform::gamepad_state::*field;
    bool inverted;
};
constexpr pad_axis pad_axes[] = {
    {ABS_X, -32768, 32767, &platform::gamepad_state::left_x, false},
    {ABS_Y, -32768, 32767, &platform::gamepad_state::left_y, true},
    {ABS_RX, -32768, 32767, &platform::gamepad_state::right_x, false},
    {ABS_RY, -32768, 32767, &platform::gamepad_state::right_y, true},
    {ABS_Z, 0, 255, &platform::gamepad_state::left_trigger, false},
    {ABS_RZ, 0, 255, &platform::gamepad_state::right_trigger, false},
    {ABS_HAT0X, -1, 1, nullptr, false},
    {ABS_HAT0Y, -1, 1, nullptr, false},
};
struct pad_key {
    int code;
    std::uint32_t button;
};
constexpr pad_key pad_keys[] = {
    {BTN_SOUTH, platform::pad_south},        {BTN_EAST, platform::pad_east},
    {BTN_WEST, platform::pad_west},          {BTN_NORTH, platform::pad_north},
    {BTN_TL, platform::pad_left_shoulder},   {BTN_TR, platform::pad_right_shoulder},
    {BTN_SELECT, platform::pad_view},        {BTN_START, platform::pad_menu},
    {BTN_MODE, platform::pad_guide},         {BTN_THUMBL, platform::pad_left_stick},
    {BTN_THUMBR, platform::pad_right_stick},
};

int raw_value(const pad_axis &axis, const platform::gamepad_state &state)
{
    if (!axis.field) {
        const auto [minus, plus] = axis.code == ABS_HAT0X ? std::pair{platform::pad_dpad_left, platform::pad_dpad_right}
                                                          : std::pair{platform::pad_dpad_up, platform::pad_dpad_down};
        return (state.buttons & plus ? 1 : 0) - (state.buttons & minus ? 1 : 0);
    }
    float unit = state.*axis.field;
    if (axis.minimum < 0)
        unit = ((axis.inverted ? -unit : unit) + 1) / 2;
    return axis.minimum + static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * (axis.maximum - axis.minimum)));
}

report event_bytes(const std::vector<input_event> &events)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(events.data());
    return report(bytes, bytes + events.size() * sizeof(input_event));
}

const std::vector<sim_model> &models()
{
    static const auto all = standard_models();
    return all;
}

} // namespace

umockdev_bench::umockdev_bench()
{
    if (!under_umockdev())
        return;
    hold_a_terminal();
    // The bed makes its folder, and a socket in it for each node, in the test's temporary folder,
    // which is short.
    m_bed = umockdev_testbed_new();
    m_context = g_main_context_new();
    m_loop = g_main_loop_new(m_context, FALSE);
    m_thread = std::thread([this] {
        g_main_context_push_thread_default(m_context);
        g_main_loop_run(m_loop);
        g_main_context_pop_thread_default(m_context);
    });
    m_ready = true;
}

umockdev_bench::~umockdev_bench()
{
    if (!m_bed)
        return;
    std::vector<std::string> names;
    for (const auto &[name, device] : m_plugged)
        names.push_back(name);
    for (const auto &name : names)
        unplug(name);
    g_main_loop_quit(m_loop);
    m_thread.join();
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
    for (gchar *path : m_other_devices)
        g_free(path);
    g_object_unref(m_bed);
}

gchar *umockdev_bench::kept(plugged &device, gchar *path)
{
    device.paths.push_back(path);
    return path;
}

void umockdev_bench::add_usb_device(std::uint16_t vendor_id, std::uint16_t product_id, bool hub)
{
    const std::string name = "2-" + std::to_string(++m_usb_count);
    m_other_devices.push_back(umockdev_testbed_add_device(
        m_bed, "usb", name.c_str(), nullptr, "idVendor", hex(vendor_id, 4).c_str(), "idProduct",
        hex(product_id, 4).c_str(), "bDeviceClass", hub ? "09" : "00", nullptr, "DEVTYPE", "usb_device", nullptr));
}

bool umockdev_bench::plug(const std::string &name, std::uint16_t hub_vendor_id, std::uint16_t hub_product_id)
{
    const auto model =
        std::find_if(models().begin(), models().end(), [&](const sim_model &m) { return m.name == name; });
    {
        // The handlers' thread takes the lock too: it is not held while that thread is waited for.
        std::lock_guard lock(m_lock);
        if (!m_bed || model == models().end() || m_plugged.count(name))
            return false;
    }
    auto device = std::make_unique<plugged>();
    device->model = &*model;
    std::string usb_name = "1-" + std::to_string(++m_usb_count);
    const gchar *parent = nullptr;
    if (hub_vendor_id || hub_product_id) {
        parent = kept(*device, umockdev_testbed_add_device(m_bed, "usb", usb_name.c_str(), nullptr, "idVendor",
                                                           hex(hub_vendor_id, 4).c_str(), "idProduct",
                                                           hex(hub_product_id, 4).c_str(), "bDeviceClass", "09",
                                                           nullptr, "DEVTYPE", "usb_device", nullptr));
        usb_name += ".1";
    }
    const gchar *usb = kept(
        *device, umockdev_testbed_add_device(
                     m_bed, "usb", usb_name.c_str(), parent, "idVendor", hex(model->vendor_id, 4).c_str(), "idProduct",
                     hex(model->product_id, 4).c_str(), "bcdDevice", hex(model->release_number, 4).c_str(),
                     "manufacturer", model->manufacturer.c_str(), "product", model->product.c_str(), "serial",
                     model->serial_number.c_str(), "bDeviceClass", "00", nullptr, "DEVTYPE", "usb_device", nullptr));
    for (const auto &interface : model->interfaces)
        add_interface(*device, interface, usb);
    std::lock_guard lock(m_lock);
    m_plugged.emplace(name, std::move(device));
    return true;
}

void umockdev_bench::add_interface(plugged &device, const sim_interface &interface, const gchar *usb)
{
    const sim_model &model = *device.model;
    const std::string usb_path = usb, usb_name = usb_path.substr(usb_path.rfind('/') + 1);
    const std::string interface_name = usb_name + ":1." + std::to_string(interface.number);
    gchar *&usb_interface = device.interfaces[interface.number];
    if (!usb_interface)
        usb_interface = kept(device, umockdev_testbed_add_device(m_bed, "usb", interface_name.c_str(), usb,
                                                                 "bInterfaceNumber", hex(interface.number, 2).c_str(),
                                                                 nullptr, "DEVTYPE", "usb_interface", nullptr));
    if (interface.kind == platform::sim::node_kind::gamepad) {
        add_gamepad(device, usb_interface);
        return;
    }
    if (interface.kind == platform::sim::node_kind::serial_port) {
        const std::string tty = interface.port_name.substr(interface.port_name.rfind('/') + 1);
        kept(device, umockdev_testbed_add_device(m_bed, "tty", tty.c_str(), usb_interface, nullptr, "DEVNAME",
                                                 interface.port_name.c_str(), nullptr));
        return;
    }
    const int number = m_node_count++;
    const std::string ids = hex(model.vendor_id, 4) + ":" + hex(model.product_id, 4);
    const std::string hid_name = "0003:" + ids + "." + hex(number + 1, 4);
    const std::string hid_id = "0003:0000" + hex(model.vendor_id, 4) + ":0000" + hex(model.product_id, 4);
    const std::string hid_label = model.manufacturer + " " + model.product;
    gchar *hid =
        kept(device, umockdev_testbed_add_device(m_bed, "hid", hid_name.c_str(), usb_interface, nullptr, "HID_ID",
                                                 hid_id.c_str(), "HID_NAME", hid_label.c_str(), nullptr));
    umockdev_testbed_set_attribute_binary(m_bed, hid, "report_descriptor",
                                          const_cast<guint8 *>(interface.descriptor.data()),
                                          static_cast<gint>(interface.descriptor.size()));

    auto data = std::make_unique<node>();
    data->interface = interface.number;
    data->features = interface.features;
    data->devnode = "/dev/hidraw" + std::to_string(number);
    const std::string hidraw_sys = std::string(hid).substr(4) + "/hidraw" + std::to_string(number);
    const std::string record = "P: " + hidraw_sys + "\nN: hidraw" + std::to_string(number) + "=00" +
                               "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=" + data->devnode +
                               "\nA: dev=241:" + std::to_string(number) + "\n";
    attach_node(device, std::move(data), record, hidraw_sys);
}

void umockdev_bench::add_gamepad(plugged &device, const gchar *usb_interface)
{
    const sim_model &model = *device.model;
    const int number = m_node_count++;
    const std::string input_name = "input" + std::to_string(number);
    gchar *input = kept(device, umockdev_testbed_add_device(m_bed, "input", input_name.c_str(), usb_interface, "name",
                                                            model.product.c_str(), nullptr, nullptr));
    auto data = std::make_unique<node>();
    data->interface = 0;
    data->evdev = true;
    for (const auto &axis : pad_axes)
        data->axes[axis.code] = raw_value(axis, {});
    data->devnode = "/dev/input/event" + std::to_string(number);
    const std::string event_sys = std::string(input).substr(4) + "/event" + std::to_string(number);
    const std::string record = "P: " + event_sys + "\nN: input/event" + std::to_string(number) + "=00" +
                               "\nE: SUBSYSTEM=input\nE: DEVNAME=" + data->devnode +
                               "\nE: ID_INPUT=1\nE: ID_INPUT_JOYSTICK=1\nA: dev=13:" + std::to_string(64 + number) +
                               "\n";
    attach_node(device, std::move(data), record, event_sys);
}

void umockdev_bench::attach_node(plugged &device, std::unique_ptr<node> data, const std::string &record,
                                 const std::string &sys_path)
{
    data->bench = this;
    data->device = &device;
    if (openpty(&data->device_end, &data->node_end, nullptr, nullptr, nullptr) == 0) {
        termios settings{};
        tcgetattr(data->node_end, &settings);
        cfmakeraw(&settings);
        tcsetattr(data->node_end, TCSANOW, &settings);
        fcntl(data->node_end, F_SETFL, O_NONBLOCK);
    }
    // The node is a link to the bench's pty; its handlers are in place before the device is announced.
    umockdev_testbed_add_from_string(m_bed, record.c_str(), nullptr);
    gchar *root = umockdev_testbed_get_root_dir(m_bed);
    const std::string link = std::string(root) + data->devnode;
    g_free(root);
    char terminal[64] = {};
    unlink(link.c_str());
    if (data->device_end >= 0 && ptsname_r(data->device_end, terminal, sizeof terminal) == 0) [[maybe_unused]]
        int linked = symlink(terminal, link.c_str());

    data->handler = umockdev_ioctl_base_new();
    g_signal_connect(data->handler, "handle-read", G_CALLBACK(on_read), data.get());
    g_signal_connect(data->handler, "handle-write", G_CALLBACK(on_write), data.get());
    g_signal_connect(data->handler, "handle-ioctl", G_CALLBACK(on_ioctl), data.get());
    // Its requests are served by the thread whose default context the attaching one has.
    on_loop([&] { umockdev_testbed_attach_ioctl(m_bed, data->devnode.c_str(), data->handler, nullptr); });

    gchar *node_path = g_strdup(("/sys" + sys_path).c_str());
    device.node_paths.push_back(node_path);
    umockdev_testbed_uevent(m_bed, node_path, "add");
    device.nodes.push_back(std::move(data));
}

bool umockdev_bench::unplug(const std::string &name)
{
    std::unique_ptr<plugged> device;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_plugged.find(name);
        if (found == m_plugged.end())
            return false;
        device = std::move(found->second);
        m_plugged.erase(found);
    }
    // The pty's hang-up first: a waiting read ends with an error. Then the announcement, then
    // the records.
    on_loop([&] {
        for (const auto &n : device->nodes)
            umockdev_testbed_detach_ioctl(m_bed, n->devnode.c_str(), nullptr);
    });
    for (const auto &n : device->nodes) {
        close(n->device_end);
        close(n->node_end);
    }
    for (gchar *hidraw : device->node_paths) {
        umockdev_testbed_uevent(m_bed, hidraw, "remove");
        umockdev_testbed_remove_device(m_bed, hidraw);
        g_free(hidraw);
    }
    for (auto path = device->paths.rbegin(); path != device->paths.rend(); ++path) {
        umockdev_testbed_remove_device(m_bed, *path);
        g_free(*path);
    }
    // The handlers go on the thread that runs them; after that no handler reaches the device.
    on_loop([&] {
        for (const auto &n : device->nodes) {
            // Connections still open reach the handler's object, but no longer the node.
            g_signal_handlers_disconnect_by_data(n->handler, n.get());
            g_object_unref(n->handler);
        }
    });
    return true;
}

void umockdev_bench::on_loop(const std::function<void()> &work)
{
    struct call {
        const std::function<void()> *work = nullptr;
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
    } pending;
    pending.work = &work;
    g_main_context_invoke(
        m_context,
        +[](gpointer data) -> gboolean {
            auto *c = static_cast<call *>(data);
            (*c->work)();
            std::lock_guard guard(c->lock);
            c->finished = true;
            c->done.notify_all();
            return G_SOURCE_REMOVE;
        },
        &pending);
    std::unique_lock guard(pending.lock);
    pending.done.wait(guard, [&] { return pending.finished; });
}

umockdev_bench::plugged *umockdev_bench::find(const std::string &name)
{
    const auto found = m_plugged.find(name);
    return found == m_plugged.end() ? nullptr : found->second.get();
}

void umockdev_bench::deliver(plugged &device, const sim_input &input)
{
    for (const auto &n : device.nodes) {
        if (n->interface != input.interface)
            continue;
        n->waiting.push_back(input.bytes);
        const std::uint8_t mark = 1;
        [[maybe_unused]] auto written = write(n->device_end, &mark, 1);
    }
}

bool umockdev_bench::send_input(const std::string &name, int interface, const report &bytes)
{
    std::lock_guard lock(m_lock);
    plugged *device = find(name);
    if (!device)
        return false;
    deliver(*device, {interface, bytes});
    return true;
}

bool umockdev_bench::press(const std::string &name, int button)
{
    std::lock_guard lock(m_lock);
    plugged *device = find(name);
    if (!device || !device->model->press)
        return false;
    for (const auto &input : device->model->press(button))
        deliver(*device, input);
    return true;
}

bool umockdev_bench::set_battery(const std::string &name, int level)
{
    std::lock_guard lock(m_lock);
    plugged *device = find(name);
    if (!device || !device->model->battery || level < 0 || level > 100)
        return false;
    for (const auto &n : device->nodes)
        if (n->interface == device->model->battery_interface && n->features.count(device->model->battery_feature))
            n->features[device->model->battery_feature][1] = static_cast<std::uint8_t>(level);
    for (const auto &input : device->model->battery(level))
        deliver(*device, input);
    return true;
}

std::vector<received_report> umockdev_bench::received(const std::string &name)
{
    std::lock_guard lock(m_lock);
    plugged *device = find(name);
    return device ? device->received : std::vector<received_report>{};
}

std::string umockdev_bench::node_of(const std::string &name, int interface)
{
    std::lock_guard lock(m_lock);
    if (plugged *device = find(name))
        for (const auto &n : device->nodes)
            if (n->interface == interface)
                return n->devnode;
    return {};
}

gboolean umockdev_bench::on_read(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    auto *n = static_cast<node *>(data);
    UMockdevIoctlData *buffer = umockdev_ioctl_client_get_arg(client);
    std::lock_guard lock(n->bench->m_lock);
    if (n->waiting.empty() || !buffer) {
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return TRUE;
    }
    const report bytes = std::move(n->waiting.front());
    n->waiting.pop_front();
    std::uint8_t mark;
    [[maybe_unused]] auto taken = read(n->node_end, &mark, 1);
    const std::size_t size = std::min(static_cast<std::size_t>(buffer->data_len), bytes.size());
    std::copy_n(bytes.begin(), size, buffer->data);
    umockdev_ioctl_client_complete(client, static_cast<glong>(size), 0);
    return TRUE;
}

gboolean umockdev_bench::on_write(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    auto *n = static_cast<node *>(data);
    UMockdevIoctlData *buffer = umockdev_ioctl_client_get_arg(client);
    std::lock_guard lock(n->bench->m_lock);
    if (!buffer) {
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return TRUE;
    }
    if (n->evdev) {
        for (std::size_t at = 0; at + sizeof(input_event) <= static_cast<std::size_t>(buffer->data_len);
             at += sizeof(input_event)) {
            input_event event{};
            std::memcpy(&event, buffer->data + at, sizeof event);
            if (event.type != EV_FF || event.code != n->effect.id)
                continue;
            platform::sim::rumble_request rumble;
            if (event.value) {
                rumble.low_frequency = float(n->effect.u.rumble.strong_magnitude) / 0xFFFF;
                rumble.high_frequency = float(n->effect.u.rumble.weak_magnitude) / 0xFFFF;
                rumble.duration_ms = n->effect.replay.length;
            }
            n->device->rumbles.push_back(rumble);
        }
        umockdev_ioctl_client_complete(client, buffer->data_len, 0);
        return TRUE;
    }
    n->device->received.push_back(
        {received_report::output, n->interface, report(buffer->data, buffer->data + buffer->data_len)});
    umockdev_ioctl_client_complete(client, buffer->data_len, 0);
    return TRUE;
}

gboolean umockdev_bench::on_ioctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer data)
{
    auto *n = static_cast<node *>(data);
    const gulong request = umockdev_ioctl_client_get_request(client);
    const std::size_t size = _IOC_SIZE(request);
    if (n->evdev)
        return on_event_ioctl(n, client, request);
    const bool get = request == HIDIOCGFEATURE(size), set = request == HIDIOCSFEATURE(size);
    if (_IOC_TYPE(request) != 'H' || (!get && !set) || size == 0)
        return FALSE;
    UMockdevIoctlData *buffer = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, nullptr);
    if (!buffer)
        return FALSE;
    std::lock_guard lock(n->bench->m_lock);
    const auto found = n->features.find(buffer->data[0]);
    if (found == n->features.end()) {
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return TRUE;
    }
    if (set) {
        found->second.assign(buffer->data, buffer->data + size);
        n->device->received.push_back({received_report::feature, n->interface, found->second});
        umockdev_ioctl_client_complete(client, static_cast<glong>(size), 0);
        return TRUE;
    }
    const std::size_t copied = std::min(size, found->second.size());
    std::copy_n(found->second.begin(), copied, buffer->data);
    umockdev_ioctl_client_complete(client, static_cast<glong>(copied), 0);
    return TRUE;
}

}

namespace rig {

gboolean umockdev_bench::on_event_ioctl(node *n, UMockdevIoctlClient *client, unsigned long request)
{
    const std::size_t size = _IOC_SIZE(request);
    if (_IOC_TYPE(request) != 'E' || size == 0)
        return FALSE;
    UMockdevIoctlData *buffer = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, nullptr);
    if (!buffer)
        return FALSE;
    std::lock_guard lock(n->bench->m_lock);
    const auto answer = [&](const void *value, std::size_t length) {
        const std::size_t copied = std::min(size, length);
        std::memcpy(buffer->data, value, copied);
        umockdev_ioctl_client_complete(client, static_cast<glong>(copied), 0);
        return TRUE;
    };
    const auto set_bits = [&](const std::vector<int> &bits) {
        std::vector<std::uint8_t> mask(size, 0);
        for (int bit : bits)
            if (std::size_t(bit / 8) < size)
                mask[std::size_t(bit / 8)] |= std::uint8_t(1u << (bit % 8));
        return answer(mask.data(), mask.size());
    };
    const unsigned number = _IOC_NR(request);
    if (_IOC_DIR(request) == _IOC_READ && number == 0x20 + EV_ABS) {
        std::vector<int> codes;
        for (const auto &axis : pad_axes)
            codes.push_back(axis.code);
        return set_bits(codes);
    }
    if (_IOC_DIR(request) == _IOC_READ && number == 0x20 + EV_FF)
        return set_bits({FF_RUMBLE});
    if (_IOC_DIR(request) == _IOC_READ && number >= 0x40 && number < 0x40 + ABS_CNT) {
        for (const auto &axis : pad_axes)
            if (int(number - 0x40) == axis.code) {
                input_absinfo info{};
                info.minimum = axis.minimum;
                info.maximum = axis.maximum;
                info.value = n->axes[axis.code];
                return answer(&info, sizeof info);
            }
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return TRUE;
    }
    if (request == EVIOCGID) {
        const input_id ids{BUS_USB, n->device->model->vendor_id, n->device->model->product_id,
                           n->device->model->release_number};
        return answer(&ids, sizeof ids);
    }
    if (_IOC_DIR(request) == _IOC_READ && number == 0x06) {
        const std::string &name = n->device->model->product;
        return answer(name.c_str(), name.size() + 1);
    }
    if (request == EVIOCSFF) {
        ff_effect effect{};
        std::memcpy(&effect, buffer->data, std::min(size, sizeof effect));
        if (effect.type != FF_RUMBLE) {
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return TRUE;
        }
        if (effect.id < 0)
            effect.id = 0;
        n->effect = effect;
        return answer(&effect, sizeof effect);
    }
    return FALSE;
}

bool umockdev_bench::set_pad(const std::string &name, const platform::gamepad_state &state)
{
    std::lock_guard lock(m_lock);
    plugged *device = find(name);
    if (!device)
        return false;
    for (const auto &n : device->nodes) {
        if (!n->evdev)
            continue;
        std::vector<input_event> events;
        const auto add = [&](int type, int code, int value) {
            input_event event{};
            event.type = static_cast<std::uint16_t>(type);
            event.code = static_cast<std::uint16_t>(code);
            event.value = value;
            events.push_back(event);
        };
        for (const auto &axis : pad_axes) {
            const int value = raw_value(axis, state);
            if (value != n->axes[axis.code])
                add(EV_ABS, axis.code, value);
            n->axes[axis.code] = value;
        }
        for (const auto &key : pad_keys)
            if ((state.buttons ^ n->buttons) & key.button)
                add(EV_KEY, key.code, state.buttons & key.button ? 1 : 0);
        n->buttons = state.buttons;
        add(EV_SYN, SYN_REPORT, 0);
        n->waiting.push_back(event_bytes(events));
        const std::uint8_t mark = 1;
        [[maybe_unused]] auto written = write(n->device_end, &mark, 1);
        return true;
    }
    return false;
}

std::vector<platform::sim::rumble_request> umockdev_bench::rumbles(const std::string &name)
{
    std::lock_guard lock(m_lock);
    plugged *device = find(name);
    return device ? device->rumbles : std::vector<platform::sim::rumble_request>{};
}

}
