// Gamepads on evdev: a reading drains the events that the node holds, so no thread reads them;
// rumble is one uploaded rumble effect that each call replaces and plays.
#include "evdev_gamepads.h"

#include "event_thread.h"
#include "udev_node.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform::linux_impl {
namespace {

constexpr const char *event_node_prefix = "/dev/input/event";

struct button_row {
    int code;
    gamepad_button button;
};
constexpr button_row button_rows[] = {
    {BTN_SOUTH, pad_south},         {BTN_EAST, pad_east},           {BTN_WEST, pad_west},
    {BTN_NORTH, pad_north},         {BTN_TL, pad_left_shoulder},    {BTN_TR, pad_right_shoulder},
    {BTN_SELECT, pad_view},         {BTN_START, pad_menu},          {BTN_MODE, pad_guide},
    {BTN_THUMBL, pad_left_stick},   {BTN_THUMBR, pad_right_stick},  {BTN_DPAD_UP, pad_dpad_up},
    {BTN_DPAD_DOWN, pad_dpad_down}, {BTN_DPAD_LEFT, pad_dpad_left}, {BTN_DPAD_RIGHT, pad_dpad_right},
};

enum class axis_kind { stick, inverted_stick, trigger, hat_x, hat_y };
struct axis_row {
    int code;
    axis_kind kind;
    float gamepad_state::*field;
};
// Sticks report down as the larger value; up is positive here.
constexpr axis_row axis_rows[] = {
    {ABS_X, axis_kind::stick, &gamepad_state::left_x},
    {ABS_Y, axis_kind::inverted_stick, &gamepad_state::left_y},
    {ABS_RX, axis_kind::stick, &gamepad_state::right_x},
    {ABS_RY, axis_kind::inverted_stick, &gamepad_state::right_y},
    {ABS_Z, axis_kind::trigger, &gamepad_state::left_trigger},
    {ABS_RZ, axis_kind::trigger, &gamepad_state::right_trigger},
    {ABS_HAT0X, axis_kind::hat_x, nullptr},
    {ABS_HAT0Y, axis_kind::hat_y, nullptr},
};

template <std::size_t bits>
struct bit_set {
    unsigned long words[(bits + 8 * sizeof(long) - 1) / (8 * sizeof(long))] = {};
    bool has(unsigned bit) const { return words[bit / (8 * sizeof(long))] >> (bit % (8 * sizeof(long))) & 1ul; }
};

float scaled(const input_absinfo &range, int value, axis_kind kind)
{
    if (range.maximum <= range.minimum)
        return 0;
    const float unit = float(value - range.minimum) / float(range.maximum - range.minimum);
    const float clamped = std::clamp(unit, 0.0f, 1.0f);
    switch (kind) {
    case axis_kind::trigger:
        return clamped;
    case axis_kind::inverted_stick:
        return 1 - 2 * clamped;
    default:
        return 2 * clamped - 1;
    }
}

std::uint16_t magnitude(float level)
{
    return static_cast<std::uint16_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * 0xFFFF));
}

class evdev_gamepad final : public gamepad_i {
public:
    evdev_gamepad(int fd, gamepad_identity identity) : m_fd(fd), m_identity(std::move(identity))
    {
        bit_set<ABS_CNT> axes;
        ioctl(m_fd, EVIOCGBIT(EV_ABS, sizeof axes.words), axes.words);
        // The axes stay where they are until they move: a reading starts from their values now.
        for (const auto &row : axis_rows)
            if (axes.has(unsigned(row.code)) && ioctl(m_fd, EVIOCGABS(row.code), &m_ranges[row.code]) >= 0) {
                m_has_axis[row.code] = true;
                input_event now{};
                now.type = EV_ABS;
                now.code = static_cast<std::uint16_t>(row.code);
                now.value = m_ranges[row.code].value;
                apply(now);
            }
    }

    ~evdev_gamepad() override { release(); }

    const gamepad_identity &identity() const override { return m_identity; }
    bool valid() const override { return m_valid; }

    bool read(gamepad_state &state) override
    {
        std::lock_guard lock(m_lock);
        if (!m_valid)
            return false;
        input_event events[64];
        for (;;) {
            const ssize_t got = ::read(m_fd, events, sizeof events);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                break;
            if (got <= 0) {
                release();
                return false;
            }
            for (std::size_t i = 0; i < std::size_t(got) / sizeof(input_event); ++i)
                apply(events[i]);
        }
        state = m_state;
        return true;
    }

    bool set_rumble(float low_frequency, float high_frequency, std::uint32_t duration_ms) override
    {
        std::lock_guard lock(m_lock);
        if (!m_valid || !m_identity.motors)
            return false;
        ff_effect effect{};
        effect.type = FF_RUMBLE;
        effect.id = m_effect;
        effect.u.rumble.strong_magnitude = magnitude(low_frequency);
        effect.u.rumble.weak_magnitude = magnitude(high_frequency);
        // 0 plays until the effect is stopped.
        effect.replay.length = static_cast<std::uint16_t>(duration_ms <= longest_device_rumble_ms ? duration_ms : 0);
        if (ioctl(m_fd, EVIOCSFF, &effect) < 0)
            return fail();
        m_effect = effect.id;
        input_event play{};
        play.type = EV_FF;
        play.code = static_cast<std::uint16_t>(m_effect);
        play.value = effect.u.rumble.strong_magnitude || effect.u.rumble.weak_magnitude ? 1 : 0;
        if (::write(m_fd, &play, sizeof play) != static_cast<ssize_t>(sizeof play))
            return fail();
        return true;
    }

    /// Unplugged: the node is let go at once, though records may keep the gamepad for longer.
    void gone()
    {
        std::lock_guard lock(m_lock);
        release();
    }

private:
    bool fail()
    {
        if (errno == ENODEV)
            release();
        return false;
    }

    /// Closes the node; under the lock, or when nobody else can call.
    void release()
    {
        m_valid = false;
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

    void apply(const input_event &event)
    {
        if (event.type == EV_KEY) {
            for (const auto &row : button_rows)
                if (row.code == event.code)
                    m_state.buttons = event.value ? m_state.buttons | row.button : m_state.buttons & ~row.button;
            return;
        }
        if (event.type != EV_ABS || event.code >= ABS_CNT || !m_has_axis[event.code])
            return;
        for (const auto &row : axis_rows) {
            if (row.code != event.code)
                continue;
            if (row.field) {
                m_state.*row.field = scaled(m_ranges[row.code], event.value, row.kind);
                continue;
            }
            const auto [minus, plus] = row.kind == axis_kind::hat_x ? std::pair{pad_dpad_left, pad_dpad_right}
                                                                    : std::pair{pad_dpad_up, pad_dpad_down};
            m_state.buttons &= ~(minus | plus);
            if (event.value < 0)
                m_state.buttons |= minus;
            else if (event.value > 0)
                m_state.buttons |= plus;
        }
    }

    int m_fd;
    const gamepad_identity m_identity;
    std::atomic<bool> m_valid{true};
    std::mutex m_lock;
    gamepad_state m_state;
    input_absinfo m_ranges[ABS_CNT] = {};
    bool m_has_axis[ABS_CNT] = {};
    short m_effect = -1;
};

bool is_joystick(udev_device *device)
{
    const char *joystick = udev_device_get_property_value(device, "ID_INPUT_JOYSTICK");
    const char *node = udev_device_get_devnode(device);
    return joystick && std::strcmp(joystick, "1") == 0 && node &&
           std::strncmp(node, event_node_prefix, std::strlen(event_node_prefix)) == 0;
}

/// The USB interface 0 of the device that holds the interface.
udev_device *first_interface(udev *context, udev_device *interface, udev_device *usb)
{
    const char *number = udev_device_get_sysattr_value(interface, "bInterfaceNumber");
    if (number && std::strtol(number, nullptr, 16) == 0)
        return udev_device_ref(interface);
    udev_device *found = nullptr;
    const std::string usb_path = udev_device_get_syspath(usb);
    for_each_device(context, "usb", "usb_interface", [&](udev_device *candidate) {
        const char *n = udev_device_get_sysattr_value(candidate, "bInterfaceNumber");
        udev_device *parent = udev_device_get_parent(candidate);
        if (!found && n && std::strtol(n, nullptr, 16) == 0 && parent && udev_device_get_syspath(parent) == usb_path)
            found = udev_device_ref(candidate);
    });
    return found;
}

std::shared_ptr<evdev_gamepad> open_gamepad(udev *context, udev_device *device)
{
    const char *node = udev_device_get_devnode(device);
    int fd = ::open(node, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    bool writable = fd >= 0;
    if (fd < 0)
        fd = ::open(node, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    gamepad_identity identity;
    char name[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0)
        identity.name = name;
    input_id ids{};
    if (ioctl(fd, EVIOCGID, &ids) >= 0) {
        identity.vendor_id = ids.vendor;
        identity.product_id = ids.product;
        identity.revision = ids.version;
    }
    bit_set<FF_CNT> effects;
    if (writable && ioctl(fd, EVIOCGBIT(EV_FF, sizeof effects.words), effects.words) >= 0 && effects.has(FF_RUMBLE))
        identity.motors = motor_low_frequency | motor_high_frequency;

    udev_device *interface = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_interface");
    udev_device *usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    udev_device *input = udev_device_get_parent_with_subsystem_devtype(device, "input", nullptr);
    if (usb) {
        identity.container_id = usb_container_id(usb);
        const char *serial = udev_device_get_sysattr_value(usb, "serial");
        identity.root_id = std::string(udev_device_get_syspath(usb)) + (serial ? serial : "");
        if (interface) {
            identity.stable_id = identity.root_id + "/" + udev_device_get_sysname(interface);
            if (udev_device *first = first_interface(context, interface, usb)) {
                identity.instance_path = chain_entry(first);
                udev_device_unref(first);
            }
        }
    }
    if (identity.stable_id.empty() && input) {
        const char *unique = udev_device_get_sysattr_value(input, "uniq");
        identity.root_id = std::string(udev_device_get_syspath(input)) + (unique ? unique : "");
        identity.stable_id = identity.root_id;
    }
    return std::make_shared<evdev_gamepad>(fd, std::move(identity));
}

class evdev_gamepad_watch final : public gamepad_watch_i {
public:
    evdev_gamepad_watch(udev_ptr<udev> context, udev_ptr<udev_monitor> monitor, gamepad_watch_i::handler on_change)
        : m_udev(std::move(context)), m_monitor(std::move(monitor)), m_on_change(std::move(on_change))
    {
        for_each_device(m_udev.get(), "input", nullptr, [&](udev_device *device) { arrive(device); });
        m_thread = hear_monitor(m_monitor.get(), [this](bool added, udev_device *device) { change(added, device); });
    }

    ~evdev_gamepad_watch() override { m_thread.reset(); }

private:
    void arrive(udev_device *device)
    {
        const std::string path = udev_device_get_syspath(device);
        if (!is_joystick(device) || m_pads.count(path))
            return;
        if (auto pad = open_gamepad(m_udev.get(), device)) {
            m_pads[path] = pad;
            m_on_change(true, pad);
        }
    }

    void change(bool added, udev_device *device)
    {
        if (added) {
            arrive(device);
            return;
        }
        const auto known = m_pads.find(udev_device_get_syspath(device));
        if (known == m_pads.end())
            return;
        const auto pad = known->second;
        m_pads.erase(known);
        pad->gone();
        m_on_change(false, pad);
    }

    udev_ptr<udev> m_udev;
    udev_ptr<udev_monitor> m_monitor;
    gamepad_watch_i::handler m_on_change;
    std::map<std::string, std::shared_ptr<evdev_gamepad>> m_pads;
    std::unique_ptr<event_thread> m_thread;
};

} // namespace

std::unique_ptr<gamepad_watch_i> install_evdev_gamepad_watch(gamepad_watch_i::handler on_change)
{
    auto opened = open_monitor({{"input", nullptr}});
    if (!opened)
        return nullptr;
    return std::make_unique<evdev_gamepad_watch>(std::move(opened->first), std::move(opened->second),
                                                 std::move(on_change));
}

}
