#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Where the local socket of that name lives: in the user's runtime folder, else in a folder that
/// only the user may enter. Empty when there is no such folder.
std::string local_socket_path(const std::string &name);

/// A connection to a local socket of this user's session.
class local_stream_i {
public:
    /// Null when nobody listens under the name, or the listener runs as another user.
    static std::unique_ptr<local_stream_i> connect(const std::string &name);

    enum class read_result { data, nothing, closed };

    /// Readable when data or the end has arrived.
    virtual int descriptor() const = 0;
    /// Appends what has arrived, without waiting.
    virtual read_result read(std::string &append_to) = 0;
    /// Writes all of it, waiting as needed; false once the other end has gone.
    virtual bool write_all(std::string_view bytes) = 0;

    virtual ~local_stream_i() = default;
};

}
