#include "platform/local_sockets.h"
#include "platform/socket_peer.h"
#include "runtime_dir.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

class local_stream final : public local_stream_i {
public:
    explicit local_stream(int descriptor) : m_descriptor(descriptor) {}
    ~local_stream() override { close(m_descriptor); }

    int descriptor() const override { return m_descriptor; }

    read_result read(std::string &append_to) override
    {
        char buffer[4096];
        bool got = false;
        for (;;) {
            const ssize_t n = recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                append_to.append(buffer, size_t(n));
                got = true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return got ? read_result::data : read_result::nothing;
            // The end, or a failure: what came before it is still handed over first.
            return got ? read_result::data : read_result::closed;
        }
    }

    bool write_all(std::string_view bytes) override
    {
        while (!bytes.empty()) {
            const ssize_t n = send(m_descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(size_t(n));
        }
        return true;
    }

private:
    int m_descriptor;
};

} // namespace

std::string local_socket_path(const std::string &name)
{
    const std::string dir = linux_impl::runtime_dir();
    return dir.empty() ? std::string() : dir + "/" + name;
}

std::unique_ptr<local_stream_i> local_stream_i::connect(const std::string &name)
{
    const std::string path = local_socket_path(name);
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return nullptr;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return nullptr;
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        !own_user_socket_peer(descriptor)) {
        close(descriptor);
        return nullptr;
    }
    return std::make_unique<local_stream>(descriptor);
}

}
