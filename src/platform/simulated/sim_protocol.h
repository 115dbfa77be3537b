#pragma once
// The frames between the simulated back end and the device simulator. One frame is one packet
// of a SOCK_SEQPACKET connection; the first frame of a connection says what it is for.
#include "platform/gamepads.h"
#include "platform/hid_devices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

enum class frame : std::uint8_t {
    // to the simulator
    list = 1,       ///< answered by `nodes`
    open_input,     ///< id: the node; answered by `reply`, then one `report` for each input report
    open_control,   ///< id: the node; answered by `reply`, then the requests below
    write,          ///< bytes: an output report; answered by `reply` (value: bytes taken or -1)
    set_feature,    ///< bytes; answered by `reply`
    get_feature,    ///< value: the buffer's length, bytes: its first byte; `reply` with the report
    indexed_string, ///< value: the index; `reply` with text
    watch,          ///< answered by `reply`, then one `change` for each node plugged or unplugged
    command,        ///< text: a command line; answered by `text`
    // from the simulator
    reply = 20, ///< value: the result (-1 failure), bytes and text as asked
    nodes,
    report, ///< bytes: one input report
    change, ///< value: 1 plugged, 0 unplugged; vendor and product id
    text,
};

/// Kinds of node, as `device_class` numbers them, and the gamepad of a USB interface. A gamepad's
/// input connection brings its readings as reports; its control connection takes rumble as writes.
enum class node_kind : std::uint8_t { hid = 0, usb_device = 1, serial_port = 2, gamepad = 3 };

struct node_record : hid_identity {
    node_kind kind = node_kind::hid;
    std::uint32_t id = 0;
    std::string port_name;
    std::uint16_t hub_vendor_id = 0; ///< the hub that the device sits below; 0 when none
    std::uint16_t hub_product_id = 0;
    std::vector<std::uint8_t> descriptor;
};

/// One frame; the fields that its kind doesn't use stay empty.
struct message {
    frame kind = frame::reply;
    std::uint32_t id = 0;
    std::int32_t value = 0;
    std::uint16_t vendor_id = 0;
    std::uint16_t product_id = 0;
    std::vector<std::uint8_t> bytes;
    std::string text;
    std::vector<node_record> nodes;
};

inline message make(frame kind)
{
    message frame;
    frame.kind = kind;
    return frame;
}

std::vector<std::uint8_t> encode(const message &frame);
/// Nothing when the bytes are no whole frame.
std::optional<message> decode(const std::uint8_t *data, std::size_t size);

/// A gamepad's reading as the bytes of a report, and back; nothing when the bytes are no reading.
std::vector<std::uint8_t> encode_pad(const gamepad_state &state);
std::optional<gamepad_state> decode_pad(const std::vector<std::uint8_t> &bytes);

/// What a gamepad's rumble write carries.
struct rumble_request {
    float low_frequency = 0;
    float high_frequency = 0;
    std::uint32_t duration_ms = 0;
};
std::vector<std::uint8_t> encode_rumble(const rumble_request &rumble);
std::optional<rumble_request> decode_rumble(const std::vector<std::uint8_t> &bytes);

/// The container id that the simulator gives the interfaces of one device.
std::string container_id_for(const std::string &device_name);

// Blocking socket helpers; each returns false or -1 on failure.
int connect_to(const std::string &socket_path);
/// Without `wait`, a frame that the peer has no room for is dropped, as a device's report is.
bool send_frame(int socket, const message &frame, bool wait = true);
std::optional<message> receive_frame(int socket);
/// One of the two connections of an opened node (`open_input` or `open_control`); -1 when the
/// simulator refuses it.
int open_connection(const std::string &socket_path, frame kind, std::uint32_t id);
/// A connection on which the simulator reports each node plugged or unplugged; -1 when it can't be
/// reached.
int open_watch(const std::string &socket_path);
/// Connects, sends one frame and waits for the answer; closes the connection again.
std::optional<message> ask(const std::string &socket_path, const message &request);

}
