#include "platform/hid/polled_connection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::hid {
namespace {

constexpr std::size_t largest_report = 4096;

} // namespace

polled_connection::polled_connection(int input, top_collection collection)
    : m_input(input), m_stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_collection(std::move(collection))
{}

polled_connection::~polled_connection()
{
    if (m_stop >= 0)
        close(m_stop);
}

int polled_connection::fail(const std::string &what, int error_number)
{
    m_error = what + ": " + std::strerror(error_number);
    return -1;
}

int polled_connection::fail(const std::string &what)
{
    m_error = what;
    return -1;
}

void polled_connection::stop_read()
{
    const std::lock_guard lock(m_read_state);
    if (!m_reading)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(m_stop, &one, sizeof one);
}

int polled_connection::read(std::uint8_t *data, std::size_t length, int timeout_ms)
{
    {
        const std::lock_guard lock(m_read_state);
        m_reading = true;
    }
    const int result = wait_and_receive(data, length, timeout_ms);
    // A stop that came while the read ended for another reason is not left for the next one.
    const std::lock_guard lock(m_read_state);
    m_reading = false;
    std::uint64_t count = 0;
    [[maybe_unused]] auto got = ::read(m_stop, &count, sizeof count);
    return result;
}

int polled_connection::wait_and_receive(std::uint8_t *data, std::size_t length, int timeout_ms)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    std::uint8_t buffer[largest_report];
    for (;;) {
        int wait = -1;
        if (timeout_ms >= 0)
            wait = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count()));
        pollfd fds[2] = {{m_input, POLLIN, 0}, {m_stop, POLLIN, 0}};
        const int ready = poll(fds, 2, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return fail("Waiting for a report failed", errno);
        }
        if (fds[1].revents & POLLIN)
            return fail("The read was stopped");
        if (ready == 0)
            return 0;
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            return fail("The device is gone");
        const long size = receive(buffer, sizeof buffer);
        if (size < 0)
            return -1;
        if (!belongs_to(m_collection, buffer, std::size_t(size)))
            continue;
        const std::size_t copied = std::min(length, std::size_t(size));
        std::memcpy(data, buffer, copied);
        return static_cast<int>(copied);
    }
}

}
