// Reads arbitrary bytes as every kind of field the suite reads from outside.
#include "shared/byte_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    byte_reader in(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    for (int field = 0; in.ok() && !in.at_end(); ++field) {
        switch (field % 4) {
        case 0:
            in.string();
            break;
        case 1:
            in.bytes();
            break;
        case 2:
            in.i16();
            break;
        default:
            in.i32();
            break;
        }
    }
    return 0;
}
