#pragma once
#include "platform/hid/polled_connection.h"

namespace platform::linux_impl {

/// One collection of an opened hidraw node; owns the node's descriptor.
class hidraw_connection final : public hid::polled_connection {
public:
    hidraw_connection(int descriptor, hid::top_collection collection);
    ~hidraw_connection() override;

    int write(const std::uint8_t *data, std::size_t length) override;
    int send_feature(const std::uint8_t *data, std::size_t length) override;
    bool get_feature(std::uint8_t *data, std::size_t length) override;
    bool indexed_string(int index, std::string &out) override;

protected:
    long receive(std::uint8_t *buffer, std::size_t size) override;

private:
    int m_fd;
};

}
