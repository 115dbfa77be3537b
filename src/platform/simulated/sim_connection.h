#pragma once
#include "platform/hid/polled_connection.h"
#include "platform/simulated/sim_protocol.h"

namespace platform::sim {

/// One collection of a simulated device: input reports come on one connection to the
/// simulator, requests and their answers on another. The simulator hangs both up at unplug.
class sim_connection final : public hid::polled_connection {
public:
    sim_connection(int input, int control, hid::top_collection collection);
    ~sim_connection() override;

    int write(const std::uint8_t *data, std::size_t length) override;
    int send_feature(const std::uint8_t *data, std::size_t length) override;
    bool get_feature(std::uint8_t *data, std::size_t length) override;
    bool indexed_string(int index, std::string &out) override;

protected:
    long receive(std::uint8_t *buffer, std::size_t size) override;

private:
    /// The simulator's answer; nothing, with the error recorded, when it is gone.
    std::optional<message> request(const message &frame, const char *what);

    int m_input;
    int m_control;
};

}
