#include "platform/instance_lock.h"
#include "runtime_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

class flock_lock final : public instance_lock_i {
public:
    explicit flock_lock(int fd) : m_fd(fd) {}
    ~flock_lock() override { close(m_fd); }

private:
    int m_fd;
};

} // namespace

std::unique_ptr<instance_lock_i> instance_lock_i::take(const std::string &name)
{
    const std::string dir = linux_impl::runtime_dir();
    if (dir.empty())
        return nullptr;
    const std::string path = dir + "/" + name + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<flock_lock>(fd);
}

}
