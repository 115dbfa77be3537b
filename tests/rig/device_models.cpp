#include "rig/device_bench.h"

namespace rig {
namespace {

using platform::sim::node_kind;

// A boot mouse: buttons, x, y and wheel, without report ids.
const report mouse_descriptor = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19,
                                 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02,
                                 0x95, 0x01, 0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09,
                                 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0};

// A boot keyboard: modifiers, a reserved byte and six keys in, five LEDs out.
const report keyboard_descriptor = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15,
                                    0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08,
                                    0x81, 0x01, 0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91,
                                    0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00,
                                    0x26, 0xFF, 0x00, 0x05, 0x07, 0x19, 0x00, 0x2A, 0xFF, 0x00, 0x81, 0x00, 0xC0};

// Consumer control as report 2 and system control as report 3: two top-level collections.
report media_descriptor(std::uint8_t consumer_id)
{
    return {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, consumer_id, 0x15, 0x00, 0x26, 0xFF, 0x03,
            0x19, 0x00, 0x2A, 0xFF, 0x03, 0x75, 0x10, 0x95,        0x01, 0x81, 0x00, 0xC0};
}

const report system_control = {0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, 0x03, 0x19, 0x81, 0x29, 0x83, 0x15, 0x00,
                               0x25, 0x01, 0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x95, 0x05, 0x81, 0x01, 0xC0};

// The vendor collection that modules talk to: input 0x10, output 0x11 and feature 0x12, each
// 31 bytes after its id.
const report vendor_descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                                  0x08, 0x85, 0x10, 0x95, 0x1F, 0x09, 0x01, 0x81, 0x02, 0x85, 0x11, 0x95, 0x1F,
                                  0x09, 0x01, 0x91, 0x02, 0x85, 0x12, 0x95, 0x1F, 0x09, 0x01, 0xB1, 0x02, 0xC0};

// A game pad: sixteen buttons, four 16-bit stick axes and two 8-bit triggers.
report pad_collection(std::uint8_t report_id = 0)
{
    report bytes = {0x05, 0x01, 0x09, 0x05, 0xA1, 0x01};
    if (report_id) {
        bytes.push_back(0x85);
        bytes.push_back(report_id);
    }
    const report body = {0x05, 0x09, 0x19, 0x01, 0x29, 0x10, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x10,
                         0x81, 0x02, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x33, 0x09, 0x34, 0x16, 0x00,
                         0x80, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x04, 0x81, 0x02, 0x09, 0x32, 0x09, 0x35,
                         0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xC0};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

constexpr std::uint8_t vendor_input = 0x10;
constexpr std::uint8_t battery_feature = 0x12;
constexpr std::size_t vendor_report_size = 32;
constexpr std::uint8_t battery_event = 0x01;
constexpr std::uint8_t dpi_event = 0x02;
constexpr std::uint8_t layer_event = 0x03;
// The mouse's DPI button and the keyboard's layer-shift key also report on the vendor interface.
constexpr std::uint8_t quickdeck_event = 0x04;
constexpr int dpi_button = 5;
// The keyboard's keys F13 and the seventeen after it are its Quickdeck keys 0 to 17.
constexpr int first_quickdeck_key = 0x68;
constexpr int quickdeck_keys = 18;
constexpr int layer_key = 0x65;
constexpr int dpi_stages = 4;

report concat(report a, const report &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

report vendor_report(std::uint8_t id, std::initializer_list<std::uint8_t> data)
{
    report bytes(vendor_report_size, 0);
    bytes[0] = id;
    std::copy(data.begin(), data.end(), bytes.begin() + 1);
    return bytes;
}

sim_interface hid_interface(int number, report descriptor, bool vendor)
{
    sim_interface interface;
    interface.number = number;
    interface.descriptor = std::move(descriptor);
    if (vendor)
        interface.features[battery_feature] = vendor_report(battery_feature, {100, 0});
    return interface;
}

std::function<std::vector<sim_input>(int)> battery_reports(int interface)
{
    return [interface](int level) {
        return std::vector<sim_input>{
            {interface, vendor_report(vendor_input, {battery_event, static_cast<std::uint8_t>(level)})}};
    };
}

sim_model named_model(const char *name, std::uint16_t product_id, std::uint16_t release, const char *product,
                      const char *serial)
{
    sim_model model;
    model.name = name;
    model.vendor_id = sim_vendor;
    model.product_id = product_id;
    model.release_number = release;
    model.manufacturer = "Kelvane";
    model.product = product;
    model.serial_number = serial;
    return model;
}

} // namespace

std::vector<sim_model> standard_models()
{
    sim_model mouse = named_model("mouse", 0x1001, 0x0102, "Orvex Sim Mouse", "M0001");
    mouse.interfaces = {hid_interface(0, mouse_descriptor, false),
                        hid_interface(1, concat(media_descriptor(2), system_control), false),
                        hid_interface(2, vendor_descriptor, true)};
    mouse.press = [stage = 0](int button) mutable {
        std::vector<sim_input> reports{{0, {static_cast<std::uint8_t>(1u << (button & 7)), 0, 0, 0}},
                                       {0, {0, 0, 0, 0}}};
        if (button == dpi_button) {
            stage = (stage + 1) % dpi_stages;
            reports.push_back({2, vendor_report(vendor_input, {dpi_event, static_cast<std::uint8_t>(stage)})});
        }
        return reports;
    };
    mouse.battery = battery_reports(2);
    mouse.battery_interface = 2;

    sim_model keyboard = named_model("keyboard", 0x1002, 0x0200, "Orvex Sim Keyboard", "K0001");
    keyboard.interfaces = {hid_interface(0, keyboard_descriptor, false), hid_interface(1, vendor_descriptor, true)};
    keyboard.press = [](int key) {
        std::vector<sim_input> reports{{0, {0, 0, static_cast<std::uint8_t>(key), 0, 0, 0, 0, 0}}, {0, report(8, 0)}};
        if (key >= first_quickdeck_key && key < first_quickdeck_key + quickdeck_keys)
            reports.insert(
                reports.begin() + 1,
                {1, vendor_report(vendor_input, {quickdeck_event, std::uint8_t(key - first_quickdeck_key)})});
        if (key == layer_key)
            reports = {reports[0],
                       {1, vendor_report(vendor_input, {layer_event, 1})},
                       reports[1],
                       {1, vendor_report(vendor_input, {layer_event, 0})}};
        return reports;
    };
    keyboard.battery = battery_reports(1);
    keyboard.battery_interface = 1;

    sim_model headset = named_model("headset", 0x1003, 0x0301, "Orvex Sim Headset", "H0001");
    headset.interfaces = {hid_interface(3, concat(media_descriptor(1), vendor_descriptor), true)};
    sim_interface serial;
    serial.kind = node_kind::serial_port;
    serial.number = 4;
    serial.port_name = "/dev/simtty0";
    headset.interfaces.push_back(serial);
    headset.press = [](int usage) {
        const auto low = static_cast<std::uint8_t>(usage), high = static_cast<std::uint8_t>(usage >> 8);
        return std::vector<sim_input>{{3, {1, low, high}}, {3, {1, 0, 0}}};
    };
    headset.battery = battery_reports(3);
    headset.battery_interface = 3;

    // A receiver that counts only behind the hub that it comes with.
    sim_model receiver = named_model("receiver", 0x1004, 0x0100, "Orvex Sim Receiver", "R0001");
    receiver.interfaces = {hid_interface(0, vendor_descriptor, true)};
    receiver.battery = battery_reports(0);
    receiver.battery_interface = 0;

    // A device of the previous product generation.
    sim_model classic = named_model("classic", 0x0F01, 0x0100, "Orvex Sim Classic", "C0001");
    classic.interfaces = {hid_interface(0, mouse_descriptor, false)};
    // Its wireless edition: another product id, the same model.
    sim_model classic_wireless = named_model("classic_wireless", 0x0F02, 0x0100, "Orvex Sim Classic", "C0002");
    classic_wireless.interfaces = {hid_interface(0, mouse_descriptor, false)};

    // A device whose installed module file is damaged.
    sim_model faulty = named_model("faulty", 0x10FE, 0x0100, "Orvex Sim Faulty", "F0001");
    faulty.interfaces = {hid_interface(0, mouse_descriptor, false)};

    sim_model broken = named_model("broken", 0x10FF, 0x0001, "Orvex Sim Broken", "");
    // The collection is never closed.
    broken.interfaces = {hid_interface(0, report(mouse_descriptor.begin(), mouse_descriptor.end() - 1), false)};

    sim_interface pad;
    pad.kind = node_kind::gamepad;
    pad.number = 0;
    sim_model gamepad = named_model("gamepad", 0x2001, 0x0110, "Orvex Sim Gamepad", "P0001");
    gamepad.interfaces = {hid_interface(0, pad_collection(), false), pad};
    // Two players on one interface: the gamepad finds two partners that are equally good.
    sim_model twinpad = named_model("twinpad", 0x2002, 0x0100, "Orvex Sim Twin Pad", "P0002");
    twinpad.interfaces = {hid_interface(0, concat(pad_collection(1), pad_collection(2)), false), pad};

    // A mouse of the maker's second vendor id.
    sim_model travel_mouse = named_model("travel_mouse", 0x1101, 0x0100, "Orvex Sim Travel Mouse", "M0101");
    travel_mouse.vendor_id = second_vendor;
    travel_mouse.interfaces = {hid_interface(0, mouse_descriptor, false), hid_interface(1, vendor_descriptor, true)};
    travel_mouse.battery = battery_reports(1);
    travel_mouse.battery_interface = 1;

    for (auto *model : {&mouse, &keyboard, &headset, &receiver, &travel_mouse})
        model->battery_feature = battery_feature;
    return {mouse,  keyboard, headset, receiver, classic,     classic_wireless,
            faulty, broken,   gamepad, twinpad,  travel_mouse};
}

}
