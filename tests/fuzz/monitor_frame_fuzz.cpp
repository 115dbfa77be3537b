// Feeds arbitrary bytes to the decoder of the previous suite's monitor frames, as a peer could.
#include "settings/legacy/monitor_frame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArrayView rest(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Decode frame after frame, as the link does with what has arrived.
    while (!rest.isEmpty()) {
        const monitor_frame_decoded result = decode_monitor_frame(rest);
        if (result.status != monitor_frame_decoded::frame)
            break;
        if (result.used <= 0 || result.used > rest.size() || result.key.size() > monitor_key_size)
            __builtin_trap();
        rest = rest.sliced(result.used);
    }
    return 0;
}
