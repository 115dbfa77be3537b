#include "platform/readiness.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {
namespace {

class event_wakeup final : public wakeup_i {
public:
    explicit event_wakeup(int descriptor) : m_descriptor(descriptor) {}
    ~event_wakeup() override { close(m_descriptor); }

    int descriptor() const override { return m_descriptor; }
    void raise() override
    {
        const uint64_t one = 1;
        [[maybe_unused]] auto written = write(m_descriptor, &one, sizeof one);
    }
    void clear() override
    {
        uint64_t count = 0;
        [[maybe_unused]] auto got = read(m_descriptor, &count, sizeof count);
    }

private:
    int m_descriptor;
};

} // namespace

std::unique_ptr<wakeup_i> wakeup_i::create()
{
    const int descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor < 0)
        return nullptr;
    return std::make_unique<event_wakeup>(descriptor);
}

std::vector<std::size_t> wait_readable(const std::vector<int> &descriptors, std::chrono::milliseconds timeout)
{
    std::vector<pollfd> entries;
    entries.reserve(descriptors.size());
    for (int descriptor : descriptors)
        entries.push_back({descriptor, POLLIN, 0});
    const int limit = timeout.count() < 0 ? -1 : int(std::min<long long>(timeout.count(), INT_MAX));
    std::vector<std::size_t> ready;
    if (poll(entries.data(), entries.size(), limit) > 0) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].revents)
                ready.push_back(i);
    }
    return ready;
}

}
