#pragma once
// One table between the keys of the kernel's input layer (evdev codes), keyboard scan codes
// (set 1, with the extended prefix) and HID keyboard usages.
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

struct scan_code {
    std::uint8_t code = 0;
    /// 1 for the extended prefix; 32 and 33 mark rows that only a look-up by usage finds.
    std::uint8_t extended = 0;
    bool operator==(const scan_code &) const = default;
};

struct key_row {
    std::uint8_t usage;
    scan_code scan;
};

/// The rows in their order: a look-up takes the first match.
std::span<const key_row> key_rows();

/// 0 when no row has that scan code.
std::uint8_t usage_of_scan(scan_code scan);
/// The first row with that usage; none for an unknown usage.
std::optional<scan_code> scan_of_usage(std::uint8_t usage);

/// The scan code of an evdev key; none for keys without one.
std::optional<scan_code> scan_of_evdev(std::uint16_t evdev_code);
/// 0 for keys without a scan code or usage.
std::uint8_t usage_of_evdev(std::uint16_t evdev_code);
/// The evdev key of a scan code (extended 0 or 1); 0 when none.
std::uint16_t evdev_of_scan(scan_code scan);
/// The evdev key of a usage, through its first row; 0 when none.
std::uint16_t evdev_of_usage(std::uint8_t usage);

/// F13 to F24 by usage (0x68 to 0x73): their number, else 0.
int high_function_key_number(std::uint8_t usage);

}
