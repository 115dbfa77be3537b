#include "platform/instance_lock.h"
#include "runtime_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

class flock_lock final : public instance_lock_i {
public:
    explicit flock_lock(int fd) : m_fd(fd) {}
    ~flock_lock() override
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool holds() const override { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

std::unique_ptr<instance_lock_i> instance_lock_i::take(const std::string &name)
{
    // Only a lock that someone else holds turns this process away; a lock that cannot be made
    // must not keep the program from starting.
    const std::string dir = linux_impl::runtime_dir();
    const int fd =
        dir.empty() ? -1 : open((dir + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::make_unique<flock_lock>(-1);
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return std::make_unique<flock_lock>(fd);
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? nullptr : std::make_unique<flock_lock>(-1);
}

}
