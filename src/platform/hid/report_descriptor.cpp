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

/// One short item: its type, its tag and its value, little-endian.
struct item {
    unsigned type = 0;
    unsigned tag = 0;
    int length = 0;
    std::uint32_t value = 0;
};

enum class read_result { item, skipped, malformed };

/// Reads the next item; a long item is skipped whole.
read_result read_item(byte_reader &reader, item &out)
{
    const auto prefix = reader.raw(1);
    if (!prefix)
        return read_result::malformed;
    const auto byte = static_cast<std::uint8_t>(prefix->at(0));
    if (byte == long_item) {
        const auto head = reader.raw(2);
        if (!head || !reader.raw(static_cast<std::uint8_t>(head->at(0))))
            return read_result::malformed;
        return read_result::skipped;
    }
    out.length = (byte & 3) == 3 ? 4 : (byte & 3);
    const auto bytes = reader.raw(out.length);
    if (!bytes)
        return read_result::malformed;
    out.value = 0;
    for (int i = out.length - 1; i >= 0; --i)
        out.value = out.value << 8 | static_cast<std::uint8_t>(bytes->at(i));
    out.type = (byte >> 2) & 3;
    out.tag = byte >> 4;
    return read_result::item;
}

/// The state of the parse: the global items in force, the local usages of the next main item, and the report bits
/// counted for each top-level collection.
class descriptor_parser {
public:
    /// False when the item makes the descriptor malformed.
    bool take(const item &it)
    {
        if (it.type == type_global)
            return take_global(it);
        if (it.type == type_local) {
            if (it.tag == tag_usage)
                m_usages.push_back(it.length == 4 ? it.value : (m_state.usage_page << 16 | it.value));
            return true;
        }
        if (it.type == type_main) {
            const bool ok = take_main(it.tag);
            m_usages.clear();
            return ok;
        }
        return true;
    }

    std::optional<std::vector<top_collection>> finish()
    {
        if (m_depth != 0 || m_found.empty() || (m_numbered && m_unnumbered))
            return std::nullopt;
        for (std::size_t i = 0; i < m_found.size(); ++i) {
            if (m_numbered)
                for (const auto &[id, bits] : m_input[i])
                    m_found[i].input_ids.push_back(id);
            m_found[i].input_length = longest(m_input[i], m_numbered);
            m_found[i].output_length = longest(m_output[i], m_numbered);
            m_found[i].feature_length = longest(m_feature[i], m_numbered);
        }
        return std::move(m_found);
    }

private:
    bool take_global(const item &it)
    {
        switch (it.tag) {
        case tag_usage_page:
            m_state.usage_page = it.value;
            break;
        case tag_report_size:
            m_state.report_size = it.value;
            break;
        case tag_report_count:
            m_state.report_count = it.value;
            break;
        case tag_report_id:
            if (it.value == 0 || it.value > 255)
                return false;
            m_state.report_id = static_cast<std::uint8_t>(it.value);
            m_numbered = true;
            break;
        case tag_push:
            if (m_stack.size() >= deepest_nesting)
                return false;
            m_stack.push_back(m_state);
            break;
        case tag_pop:
            if (m_stack.empty())
                return false;
            m_state = m_stack.back();
            m_stack.pop_back();
            break;
        default:
            break;
        }
        return true;
    }

    bool take_main(unsigned tag)
    {
        switch (tag) {
        case tag_collection:
            if (m_depth == 0)
                open_top_collection();
            return ++m_depth <= deepest_nesting;
        case tag_end:
            if (m_depth == 0)
                return false;
            --m_depth;
            return true;
        case tag_input:
        case tag_output:
        case tag_feature:
            return count_report(tag);
        default:
            return true;
        }
    }

    void open_top_collection()
    {
        const std::uint32_t usage = m_usages.empty() ? m_state.usage_page << 16 : m_usages.front();
        m_found.push_back({static_cast<std::uint16_t>(usage >> 16), static_cast<std::uint16_t>(usage), {}});
        m_input.emplace_back();
        m_output.emplace_back();
        m_feature.emplace_back();
    }

    /// Adds the bits of an input, output or feature item to its report in the current top-level collection.
    bool count_report(unsigned tag)
    {
        if (m_depth == 0)
            return false;
        const std::uint64_t bits = std::uint64_t(m_state.report_size) * m_state.report_count;
        auto &reports = (tag == tag_input ? m_input : tag == tag_output ? m_output : m_feature).back();
        auto &total = reports[m_state.report_id];
        if (bits + total > largest_report_bits)
            return false;
        total += static_cast<std::uint32_t>(bits);
        if (m_state.report_id == 0)
            m_unnumbered = true;
        return true;
    }

    std::vector<top_collection> m_found;
    std::vector<report_bits> m_input, m_output, m_feature;
    std::vector<globals> m_stack;
    globals m_state;
    std::vector<std::uint32_t> m_usages;
    int m_depth = 0;
    bool m_numbered = false;
    bool m_unnumbered = false;
};

} // namespace

std::optional<std::vector<top_collection>> parse_report_descriptor(const std::uint8_t *data, std::size_t size)
{
    byte_reader reader(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    descriptor_parser parser;
    while (!reader.at_end()) {
        item it;
        const read_result read = read_item(reader, it);
        if (read == read_result::malformed || (read == read_result::item && !parser.take(it)))
            return std::nullopt;
    }
    return parser.finish();
}

}
