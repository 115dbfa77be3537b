#include "platform/simulated/sim_connection.h"

#include <cstring>
#include <unistd.h>

namespace platform::sim {

sim_connection::sim_connection(int input, int control, hid::top_collection collection)
    : polled_connection(input, std::move(collection)), m_input(input), m_control(control)
{}

sim_connection::~sim_connection()
{
    close(m_input);
    close(m_control);
}

long sim_connection::receive(std::uint8_t *buffer, std::size_t size)
{
    const auto frame = receive_frame(m_input);
    if (!frame || frame->kind != frame::report)
        return fail("The device is gone");
    const std::size_t copied = std::min(size, frame->bytes.size());
    std::memcpy(buffer, frame->bytes.data(), copied);
    return static_cast<long>(copied);
}

std::optional<message> sim_connection::request(const message &frame, const char *what)
{
    if (!send_frame(m_control, frame)) {
        fail(what);
        return std::nullopt;
    }
    auto answer = receive_frame(m_control);
    if (!answer || answer->kind != frame::reply) {
        fail(std::string(what) + ": the device is gone");
        return std::nullopt;
    }
    if (answer->value < 0) {
        fail(std::string(what) + ": " + answer->text);
        return std::nullopt;
    }
    return answer;
}

int sim_connection::write(const std::uint8_t *data, std::size_t length)
{
    message frame = make(frame::write);
    frame.bytes.assign(data, data + length);
    const auto answer = request(frame, "Writing a report failed");
    return answer ? answer->value : -1;
}

int sim_connection::send_feature(const std::uint8_t *data, std::size_t length)
{
    message frame = make(frame::set_feature);
    frame.bytes.assign(data, data + length);
    const auto answer = request(frame, "Sending a feature report failed");
    return answer ? static_cast<int>(length) : -1;
}

bool sim_connection::get_feature(std::uint8_t *data, std::size_t length)
{
    message frame = make(frame::get_feature);
    frame.value = static_cast<std::int32_t>(length);
    frame.bytes.assign(data, data + 1);
    const auto answer = request(frame, "Reading a feature report failed");
    if (!answer)
        return false;
    std::memcpy(data, answer->bytes.data(), std::min(length, answer->bytes.size()));
    return true;
}

bool sim_connection::indexed_string(int index, std::string &out)
{
    message frame = make(frame::indexed_string);
    frame.value = index;
    const auto answer = request(frame, "Reading a string failed");
    if (answer)
        out = answer->text;
    return answer.has_value();
}

}
