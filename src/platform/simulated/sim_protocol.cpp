#include "platform/simulated/sim_protocol.h"
#include <algorithm>

#include "platform/hid/hid_node.h"
#include "shared/byte_reader.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::sim {
namespace {

constexpr std::size_t largest_frame = 1 << 20;

void put(QDataStream &out, const std::string &text)
{
    out << QByteArray(text.data(), qsizetype(text.size()));
}

void put(QDataStream &out, const std::vector<std::uint8_t> &bytes)
{
    out << QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

bool take(byte_reader &in, std::string &text)
{
    auto bytes = in.bytes();
    if (bytes)
        text.assign(bytes->constData(), std::size_t(bytes->size()));
    return bytes.has_value();
}

bool take(byte_reader &in, std::vector<std::uint8_t> &out)
{
    auto bytes = in.bytes();
    if (bytes)
        out.assign(bytes->constBegin(), bytes->constEnd());
    return bytes.has_value();
}

template <class T>
bool take(byte_reader &in, T &out)
{
    std::optional<quint32> value;
    if constexpr (sizeof(T) == 1) {
        auto raw = in.raw(1);
        if (raw)
            value = static_cast<std::uint8_t>(raw->at(0));
    } else if constexpr (sizeof(T) == 2) {
        auto v = in.u16();
        if (v)
            value = *v;
    } else {
        value = in.u32();
    }
    if (value)
        out = static_cast<T>(*value);
    return value.has_value();
}

} // namespace

std::vector<std::uint8_t> encode(const message &frame)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint8(frame.kind) << quint32(frame.id) << qint32(frame.value) << quint16(frame.vendor_id)
        << quint16(frame.product_id);
    put(out, frame.bytes);
    put(out, frame.text);
    out << quint32(frame.nodes.size());
    for (const auto &node : frame.nodes) {
        out << quint8(node.kind) << quint32(node.id) << quint16(node.vendor_id) << quint16(node.product_id)
            << quint16(node.release_number) << qint32(node.interface_number);
        for (const auto *text :
             {&node.serial_number, &node.manufacturer, &node.product, &node.container_id, &node.port_name})
            put(out, *text);
        out << quint16(node.hub_vendor_id) << quint16(node.hub_product_id);
        put(out, node.descriptor);
        out << quint32(node.parent_chain.size());
        for (const auto &entry : node.parent_chain)
            put(out, entry);
    }
    return {bytes.constBegin(), bytes.constEnd()};
}

std::optional<message> decode(const std::uint8_t *data, std::size_t size)
{
    byte_reader in(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    message frame;
    quint32 count = 0;
    if (!take(in, frame.kind) || !take(in, frame.id) || !take(in, frame.value) || !take(in, frame.vendor_id) ||
        !take(in, frame.product_id) || !take(in, frame.bytes) || !take(in, frame.text) || !take(in, count))
        return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        node_record node;
        if (!take(in, node.kind) || !take(in, node.id) || !take(in, node.vendor_id) || !take(in, node.product_id) ||
            !take(in, node.release_number) || !take(in, node.interface_number) || !take(in, node.serial_number) ||
            !take(in, node.manufacturer) || !take(in, node.product) || !take(in, node.container_id) ||
            !take(in, node.port_name) || !take(in, node.hub_vendor_id) || !take(in, node.hub_product_id) ||
            !take(in, node.descriptor))
            return std::nullopt;
        quint32 entries = 0;
        if (!take(in, entries))
            return std::nullopt;
        for (quint32 e = 0; e < entries; ++e)
            if (!take(in, node.parent_chain.emplace_back()))
                return std::nullopt;
        frame.nodes.push_back(std::move(node));
    }
    if (!in.at_end())
        return std::nullopt;
    return frame;
}

namespace {

std::vector<std::uint8_t> bytes_of(const QByteArray &bytes)
{
    return {bytes.constBegin(), bytes.constEnd()};
}

} // namespace

std::vector<std::uint8_t> encode_pad(const gamepad_state &state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << quint32(state.buttons) << state.left_x << state.left_y << state.right_x << state.right_y
        << state.left_trigger << state.right_trigger;
    return bytes_of(bytes);
}

std::optional<gamepad_state> decode_pad(const std::vector<std::uint8_t> &bytes)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    QDataStream in(data);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    gamepad_state state;
    quint32 buttons = 0;
    in >> buttons >> state.left_x >> state.left_y >> state.right_x >> state.right_y >> state.left_trigger >>
        state.right_trigger;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    state.buttons = buttons;
    return state;
}

std::vector<std::uint8_t> encode_rumble(const rumble_request &rumble)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << rumble.low_frequency << rumble.high_frequency << quint32(rumble.duration_ms);
    return bytes_of(bytes);
}

std::optional<rumble_request> decode_rumble(const std::vector<std::uint8_t> &bytes)
{
    const QByteArray data(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    QDataStream in(data);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    rumble_request rumble;
    quint32 duration = 0;
    in >> rumble.low_frequency >> rumble.high_frequency >> duration;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    rumble.duration_ms = duration;
    return rumble;
}

std::string container_id_for(const std::string &device_name)
{
    return hid::container_id_of("sim:" + device_name);
}

int connect_to(const std::string &socket_path)
{
    sockaddr_un address{};
    if (socket_path.empty() || socket_path.size() >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool send_frame(int socket, const message &frame, bool wait)
{
    const auto bytes = encode(frame);
    const int flags = MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT);
    return send(socket, bytes.data(), bytes.size(), flags) == static_cast<ssize_t>(bytes.size());
}

std::optional<message> receive_frame(int socket)
{
    // The next frame's size first, so that each frame takes only what it needs.
    const ssize_t size = recv(socket, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    if (size <= 0)
        return std::nullopt;
    std::vector<std::uint8_t> buffer(std::min<std::size_t>(std::size_t(size), largest_frame));
    const ssize_t got = recv(socket, buffer.data(), buffer.size(), 0);
    if (got <= 0)
        return std::nullopt;
    return decode(buffer.data(), std::size_t(got));
}

int open_connection(const std::string &socket_path, frame kind, std::uint32_t id)
{
    const int fd = connect_to(socket_path);
    if (fd < 0)
        return -1;
    message request = make(kind);
    request.id = id;
    const auto answer = send_frame(fd, request) ? receive_frame(fd) : std::nullopt;
    if (!answer || answer->kind != frame::reply || answer->value < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int open_watch(const std::string &socket_path)
{
    const int fd = connect_to(socket_path);
    if (fd < 0)
        return -1;
    // The simulator answers once it reports changes to this connection.
    const auto answer = send_frame(fd, make(frame::watch)) ? receive_frame(fd) : std::nullopt;
    if (!answer || answer->kind != frame::reply) {
        close(fd);
        return -1;
    }
    return fd;
}

std::optional<message> ask(const std::string &socket_path, const message &request)
{
    const int fd = connect_to(socket_path);
    if (fd < 0)
        return std::nullopt;
    std::optional<message> answer;
    if (send_frame(fd, request))
        answer = receive_frame(fd);
    close(fd);
    return answer;
}

}
