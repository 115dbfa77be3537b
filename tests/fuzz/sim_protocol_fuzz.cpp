// Feeds arbitrary bytes to the device simulator's frame decoders, as a peer on its socket could.
#include "platform/simulated/sim_protocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace platform::sim;
    if (const auto frame = decode(data, size)) {
        // What was read writes out and reads back the same.
        const auto again = decode(encode(*frame).data(), encode(*frame).size());
        if (!again || again->bytes != frame->bytes || again->text != frame->text ||
            again->nodes.size() != frame->nodes.size())
            __builtin_trap();
    }
    const std::vector<std::uint8_t> bytes(data, data + size);
    decode_pad(bytes);
    decode_rumble(bytes);
    return 0;
}
