#pragma once
// The formats of the sound server's endpoints: the outputs and the inputs (monitors of outputs
// left out), each with the sample rate and the sample width in which it runs.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class endpoint_flow { render, capture };

struct sound_endpoint {
    /// Names the endpoint to the sound server; changes when its format is changed.
    std::string id;
    /// What the user sees, UTF-8.
    std::string name;
    endpoint_flow flow = endpoint_flow::render;
    std::uint32_t rate = 0;
    /// Bits per sample.
    std::uint16_t bits = 0;
    std::uint8_t channels = 0;
};

enum class format_change {
    changed,
    /// The width is none of 16, 24 and 32 bits.
    unsupported,
    /// The endpoint's format can only be changed with other endpoints; nothing was done.
    shared,
    /// The sound server refused the format; the endpoint runs as before.
    refused,
    /// The endpoint is gone, or the server can't be reached.
    gone,
    /// The server did not answer in time, and may still carry the change out: what became of the
    /// endpoint is told to the connection's `late_handler` once the server answers.
    unanswered,
};

/// What became of an endpoint whose change of format was not answered in time.
enum class late_change {
    /// It runs in the new format after all.
    changed,
    /// The server did not change it: it runs as before.
    unchanged,
    /// It was gone, and was brought back in its earlier format.
    restored,
    /// It was gone, and the server did not take it back.
    lost,
};

class endpoint_formats_i {
public:
    using handler = std::function<void(const sound_endpoint &)>;
    /// The endpoint as it was before the change (as it runs now for `late_change::changed`).
    using late_handler = std::function<void(const sound_endpoint &, late_change)>;

    /// How long a change of format waits for each answer of the server: reloading an endpoint may
    /// take a real device a while.
    static constexpr std::chrono::milliseconds answer_limit{10000};

    /// Connects without waiting for the sound server: the listening starts once it answers,
    /// however late (a server that takes the connection and stands still is asked again). `on_change` runs on a thread
    /// of the connection's own, for every endpoint that appears under a new id and every one whose rate or width
    /// changes (also when it comes back in another format); other changes, such as its volume, are not told.
    /// `on_unavailable` runs, once, when no sound server takes the connection: on that thread, or
    /// at once on this one for a refusal known before this returns. A connection lost after the
    /// server answered is not told; each ask then fails. `on_late` runs on the connection's thread
    /// for each `format_change::unanswered`, once the server has answered. Every ask waits no
    /// longer than `limit` for each answer.
    static std::unique_ptr<endpoint_formats_i> connect(const char *client_name, handler on_change,
                                                       std::function<void()> on_unavailable = {},
                                                       late_handler on_late = {},
                                                       std::chrono::milliseconds limit = answer_limit);

    /// The endpoints of one direction in the server's order; none when the server can't be asked.
    /// Waits for the server's answer, up to the connection's limit.
    virtual std::optional<std::vector<sound_endpoint>> endpoints(endpoint_flow flow) = 0;
    /// Runs the endpoint in the new format. It may then have a new id, and its streams may move.
    /// The channels are set where the endpoint's module takes a channel count (a null, pipe or
    /// ALSA endpoint); elsewhere, and with 0, the endpoint keeps its own.
    virtual format_change set_format(const sound_endpoint &endpoint, std::uint32_t rate, std::uint16_t bits,
                                     std::uint8_t channels) = 0;

    /// From any thread: the wait for the server under way, and every later one, ends at once as
    /// one that ran out, so that an owner that is ending is held up by no server.
    virtual void stop_waiting() = 0;

    virtual ~endpoint_formats_i() = default;
};

}
