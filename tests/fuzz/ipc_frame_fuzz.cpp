// Feeds arbitrary bytes to the local-socket frame decoder, as a peer could.
#include "kernel/ipc_frame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArrayView rest(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Decode frame after frame, as the server does with its buffer.
    while (!rest.isEmpty()) {
        const ipc_decoded result = decode_ipc_frame(rest);
        if (result.status != ipc_decoded::frame)
            break;
        if (result.used <= 0 || result.used > rest.size())
            __builtin_trap();
        rest = rest.sliced(result.used);
    }
    return 0;
}
