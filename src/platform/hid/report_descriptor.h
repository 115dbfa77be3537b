#pragma once
// What a HID report descriptor says about its top-level collections.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::hid {

struct top_collection {
    std::uint16_t usage_page = 0;
    std::uint16_t usage = 0;
    /// The input report ids of the collection; empty when the descriptor numbers no report.
    std::vector<std::uint8_t> input_ids;
    /// Longest report of each kind in bytes, with the leading id byte when ids are used.
    std::size_t input_length = 0;
    std::size_t output_length = 0;
    std::size_t feature_length = 0;
};

/// The top-level collections in descriptor order; nothing when the descriptor is malformed:
/// a truncated item, unbalanced collections or pushes, a report id of 0, reports both with
/// and without ids, an oversized report, or no collection at all.
std::optional<std::vector<top_collection>> parse_report_descriptor(const std::uint8_t *data, std::size_t size);

}
