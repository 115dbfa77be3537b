#include "hidraw_connection.h"

#include <cerrno>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform::linux_impl {

hidraw_connection::hidraw_connection(int descriptor, hid::top_collection collection)
    : polled_connection(descriptor, std::move(collection)), m_fd(descriptor)
{}

hidraw_connection::~hidraw_connection()
{
    close(m_fd);
}

long hidraw_connection::receive(std::uint8_t *buffer, std::size_t size)
{
    const ssize_t got = ::read(m_fd, buffer, size);
    if (got < 0)
        return fail("Reading a report failed", errno);
    return got;
}

int hidraw_connection::write(const std::uint8_t *data, std::size_t length)
{
    const ssize_t written = ::write(m_fd, data, length);
    return written < 0 ? fail("Writing a report failed", errno) : static_cast<int>(written);
}

int hidraw_connection::send_feature(const std::uint8_t *data, std::size_t length)
{
    const int result = ioctl(m_fd, HIDIOCSFEATURE(length), data);
    return result < 0 ? fail("Sending a feature report failed", errno) : static_cast<int>(length);
}

bool hidraw_connection::get_feature(std::uint8_t *data, std::size_t length)
{
    if (ioctl(m_fd, HIDIOCGFEATURE(length), data) < 0)
        return fail("Reading a feature report failed", errno) == 0;
    return true;
}

bool hidraw_connection::indexed_string(int, std::string &)
{
    // hidraw offers only the strings that the device record already holds.
    return fail("The system offers no indexed strings") == 0;
}

}
