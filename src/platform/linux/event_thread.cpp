#include "event_thread.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::linux_impl {

event_thread::event_thread(std::function<int()> descriptor, std::function<int()> events,
                           std::function<int()> timeout_ms, std::function<bool()> on_ready)
    : m_descriptor(std::move(descriptor)), m_events(std::move(events)), m_timeout(std::move(timeout_ms)),
      m_on_ready(std::move(on_ready)), m_stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    m_thread = std::thread([this] { run(); });
}

event_thread::~event_thread()
{
    const uint64_t one = 1;
    [[maybe_unused]] auto written = write(m_stop, &one, sizeof one);
    m_thread.join();
    close(m_stop);
}

void event_thread::run()
{
    while (m_on_ready()) {
        pollfd fds[2] = {{m_descriptor(), static_cast<short>(m_events()), 0}, {m_stop, POLLIN, 0}};
        if (poll(fds, 2, m_timeout()) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
    }
}

}
