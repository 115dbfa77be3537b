#pragma once
// The applications' sound streams on the default output, as the sound server holds them, with a
// report whenever one begins, ends or changes its volume.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct audio_stream {
    std::uint32_t id = 0;       ///< unique among the live streams
    std::string application_id; ///< the application's own id; may be empty
    std::string name;           ///< the application's name, else its desktop entry's; may be empty
    std::string icon;           ///< an icon name of the theme, or a file; may be empty
    std::string program;        ///< full path of the program file; may be empty
    bool system_sounds = false; ///< the desktop's event sounds
    double level = 0;           ///< 0..1; louder settings read as 1
    bool muted = false;
};

class audio_streams_i {
public:
    /// Each runs on a thread of the sound server's connection and must not wait for it.
    struct handlers {
        std::function<void(const audio_stream &)> added;
        std::function<void(std::uint32_t id)> removed;
        std::function<void(const audio_stream &)> changed; ///< its volume or mute state
        /// No sound server, or no default output: nothing is ever added. Told at most once.
        std::function<void()> unavailable;
    };

    /// Opens without waiting for the sound server: every stream, those playing already among
    /// them, is reported as added once the server has answered, however late. The output is the
    /// default one when the server first answers, followed by its name for as long as this lives.
    static std::unique_ptr<audio_streams_i> open(handlers on_event);

    /// One stream as the server holds it now; none when it has ended or the server does not
    /// answer.
    virtual std::optional<audio_stream> stream(std::uint32_t id) = 0;
    /// 0 when the server took the level, else an error number: EINVAL for a level outside 0..1,
    /// ENOENT for a stream that has ended, ETIMEDOUT for a server that does not answer, ENOTCONN
    /// without a connection, EIO when the server refused.
    virtual int set_level(std::uint32_t id, double level) = 0;
    virtual bool set_muted(std::uint32_t id, bool muted) = 0;

    virtual ~audio_streams_i() = default;
};

}
