#pragma once
// The volume and mute state of the default output and the default input, as the sound server
// holds them, with a report whenever either changes.
#include <functional>
#include <memory>

namespace platform {

enum class audio_endpoint { output, input };

struct audio_level {
    int volume_percent = 0; ///< the loudest channel, 0..100 (louder settings read as 100)
    bool muted = false;

    friend bool operator==(const audio_level &, const audio_level &) = default;
};

/// Watches both default endpoints for as long as it lives.
class audio_levels_i {
public:
    /// Runs on a thread of the sound server's connection, after the endpoint's level changed
    /// (also when another endpoint became the default).
    using handler = std::function<void(audio_endpoint)>;

    /// Opens without waiting for the sound server: its first state is reported as a change once
    /// it answers, however late. `on_unavailable` runs, once, on the connection's thread when there
    /// is no sound server or the connection is lost.
    static std::unique_ptr<audio_levels_i> open(handler on_change, std::function<void()> on_unavailable = {});

    /// The endpoint's level as last reported; zero and unmuted without a default endpoint or
    /// before the server's first answer.
    virtual audio_level level(audio_endpoint endpoint) = 0;
    /// Mutes or unmutes the default endpoint and waits for the server's answer; `level` shows
    /// the new state when this returns true, and the change is reported on the calling thread.
    virtual bool set_muted(audio_endpoint endpoint, bool muted) = 0;
    virtual ~audio_levels_i() = default;
};

}
