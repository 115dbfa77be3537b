// Feeds arbitrary bytes to the macro file reader, as an imported file or a damaged library could.
#include "macros/library/macro_stream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto groups = read_macro_groups(bytes);
    if (!groups)
        return 0;
    // What was read writes out and reads back the same.
    const auto again = read_macro_groups(write_macro_groups(*groups));
    if (!again || again->size() != groups->size())
        __builtin_trap();
    for (qsizetype i = 0; i < groups->size(); ++i)
        if ((*again)[i].name != (*groups)[i].name || (*again)[i].macros != (*groups)[i].macros)
            __builtin_trap();
    return 0;
}
