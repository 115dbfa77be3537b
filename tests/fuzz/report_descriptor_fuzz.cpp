// Feeds arbitrary bytes to the HID report-descriptor parser, as a device could describe itself.
#include "platform/hid/report_descriptor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto collections = platform::hid::parse_report_descriptor(data, size);
    if (collections && collections->empty())
        __builtin_trap(); // a descriptor without a collection is malformed
    return 0;
}
