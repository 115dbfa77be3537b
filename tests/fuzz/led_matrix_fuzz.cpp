// Feeds arbitrary bytes to the LED frame decoders, as a device module's frames could be.
#include "shared/led_matrix.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool same(const led_matrix &a, const led_matrix &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype x = 0; x < a.size(); ++x) {
        if (a[x].size() != b[x].size())
            return false;
        for (qsizetype y = 0; y < a[x].size(); ++y)
            if (std::memcmp(a[x][y].bytes, b[x][y].bytes, led_record::size) != 0)
                return false;
    }
    return true;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const led_matrix device = decode_device_frame(bytes);
    if (!same(decode_device_frame(encode_device_frame(device)), device))
        __builtin_trap();
    qint32 zone = 0;
    const led_matrix zoned = decode_zone_frame(bytes, zone);
    if (!same(decode_zone_frame(encode_zone_frame(zone, zoned), zone), zoned))
        __builtin_trap();
    return selected_count(device) < 0 ? 1 : 0;
}
