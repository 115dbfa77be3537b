#pragma once
#include "platform/hid/hid_node.h"

#include <mutex>

namespace platform::hid {

/// An opened collection whose input reports arrive on one descriptor. Reads wait on that
/// descriptor and on an event that `stop_read` raises, so a stop from any thread ends the read in
/// progress, also one that has not reached its wait yet; a stop while no read runs changes nothing.
class polled_connection : public hid_connection_i {
public:
    int read(std::uint8_t *data, std::size_t length, int timeout_ms) override;
    void stop_read() override;
    std::string error() const override { return m_error; }

    ~polled_connection() override;

protected:
    polled_connection(int input, top_collection collection);

    /// One report from the readable input descriptor into `buffer`: its size, or -1 (with the
    /// error recorded) when the device is gone or the read failed.
    virtual long receive(std::uint8_t *buffer, std::size_t size) = 0;

    /// Records the failure in `what` with the system's reason; returns -1.
    int fail(const std::string &what, int error_number);
    int fail(const std::string &what);

    const top_collection &collection() const { return m_collection; }

private:
    int wait_and_receive(std::uint8_t *data, std::size_t length, int timeout_ms);

    int m_input;
    int m_stop;
    top_collection m_collection;
    std::string m_error;
    /// Guards `m_reading` and the stop event's count, so that a stop is raised only for a read
    /// that runs and never outlives it.
    std::mutex m_read_state;
    bool m_reading = false;
};

}
