#include "platform/hid/report_descriptor.h"

#include "shared/byte_reader.h"

#include <map>

namespace platform::hid {
namespace {

// Item tags of the HID class specification.
enum main_tag : unsigned { tag_input = 8, tag_output = 9, tag_collection = 10, tag_feature = 11, tag_end = 12 };
enum global_tag : unsigned {
    tag_usage_page = 0,
    tag_report_size = 7,
    tag_report_id = 8,
    tag_report_count = 9,
    tag_push = 10,
    tag_pop = 11
};
enum local_tag : unsigned { tag_usage = 0 };
enum item_type : unsigned { type_main = 0, type_global = 1, type_local = 2 };

constexpr std::uint8_t long_item = 0xFE;
constexpr std::uint32_t largest_report_bits = 8 * 4096;
constexpr int deepest_nesting = 64;

struct globals {
    std::uint32_t usage_page = 0;
    std::uint32_t report_size = 0;
    std::uint32_t report_count = 0;
    std::uint8_t report_id = 0;
};

/// Bits of each report of one kind, by report id.
using report_bits = std::map<std::uint8_t, std::uint32_t>;

std::size_t longest(const report_bits &reports, bool numbered)
{
    std::size_t bytes = 0;
    for (const auto &[id, bits] : reports)
        bytes = std::max<std::size_t>(bytes, (bits + 7) / 8);
    return bytes == 0 ? 0 : bytes + (numbered ? 1 : 0);
}

} // namespace

std::optional<std::vector<top_collection>> parse_report_descriptor(const std::uint8_t *data, std::size_t size)
{
    byte_reader reader(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    std::vector<top_collection> found;
    std::vector<report_bits> input, output, feature;
    std::vector<globals> stack;
    globals state;
    std::vector<std::uint32_t> usages;
    int depth = 0;
    bool numbered = false;
    bool unnumbered = false;

    while (!reader.at_end()) {
        const auto prefix = reader.raw(1);
        if (!prefix)
            return std::nullopt;
        const auto byte = static_cast<std::uint8_t>(prefix->at(0));
        if (byte == long_item) {
            const auto head = reader.raw(2);
            if (!head || !reader.raw(static_cast<std::uint8_t>(head->at(0))))
                return std::nullopt;
            continue;
        }
        const int length = (byte & 3) == 3 ? 4 : (byte & 3);
        const auto bytes = reader.raw(length);
        if (!bytes)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(bytes->at(i));
        const unsigned type = (byte >> 2) & 3;
        const unsigned tag = byte >> 4;

        if (type == type_global) {
            switch (tag) {
            case tag_usage_page:
                state.usage_page = value;
                break;
            case tag_report_size:
                state.report_size = value;
                break;
            case tag_report_count:
                state.report_count = value;
                break;
            case tag_report_id:
                if (value == 0 || value > 255)
                    return std::nullopt;
                state.report_id = static_cast<std::uint8_t>(value);
                numbered = true;
                break;
            case tag_push:
                if (stack.size() >= deepest_nesting)
                    return std::nullopt;
                stack.push_back(state);
                break;
            case tag_pop:
                if (stack.empty())
                    return std::nullopt;
                state = stack.back();
                stack.pop_back();
                break;
            default:
                break;
            }
        } else if (type == type_local) {
            if (tag == tag_usage)
                usages.push_back(length == 4 ? value : (state.usage_page << 16 | value));
        } else if (type == type_main) {
            switch (tag) {
            case tag_collection:
                if (depth == 0) {
                    const std::uint32_t usage = usages.empty() ? state.usage_page << 16 : usages.front();
                    found.push_back({static_cast<std::uint16_t>(usage >> 16), static_cast<std::uint16_t>(usage), {}});
                    input.emplace_back();
                    output.emplace_back();
                    feature.emplace_back();
                }
                if (++depth > deepest_nesting)
                    return std::nullopt;
                break;
            case tag_end:
                if (depth == 0)
                    return std::nullopt;
                --depth;
                break;
            case tag_input:
            case tag_output:
            case tag_feature: {
                if (depth == 0)
                    return std::nullopt;
                const std::uint64_t bits = std::uint64_t(state.report_size) * state.report_count;
                auto &reports = (tag == tag_input ? input : tag == tag_output ? output : feature).back();
                auto &total = reports[state.report_id];
                if (bits + total > largest_report_bits)
                    return std::nullopt;
                total += static_cast<std::uint32_t>(bits);
                if (state.report_id == 0)
                    unnumbered = true;
                break;
            }
            default:
                break;
            }
            usages.clear();
        }
    }
    if (depth != 0 || found.empty() || (numbered && unnumbered))
        return std::nullopt;

    for (std::size_t i = 0; i < found.size(); ++i) {
        if (numbered)
            for (const auto &[id, bits] : input[i])
                found[i].input_ids.push_back(id);
        found[i].input_length = longest(input[i], numbered);
        found[i].output_length = longest(output[i], numbered);
        found[i].feature_length = longest(feature[i], numbered);
    }
    return found;
}

}
