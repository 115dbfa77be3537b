#include "devices/hid/hid_path.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hid_path {
namespace {

struct number {
    long value = -1;
    std::size_t end = 0;
};

number hex_after(std::string_view path, std::string_view key)
{
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto at = lower.find(key);
    if (at == std::string::npos)
        return {};
    std::size_t end = at + key.size();
    long value = 0;
    std::size_t digits = 0;
    while (end < lower.size() && std::isxdigit(static_cast<unsigned char>(lower[end])) && digits < 7) {
        value = value * 16 + (lower[end] <= '9' ? lower[end] - '0' : lower[end] - 'a' + 10);
        ++end;
        ++digits;
    }
    return digits == 0 ? number{} : number{value, end};
}

} // namespace

int interface_number(std::string_view path)
{
    return static_cast<int>(hex_after(path, "&mi_").value);
}

int collection_id(std::string_view path)
{
    const auto found = hex_after(path, "&col");
    if (found.value < 0)
        return -1;
    if (found.end < path.size() && path[found.end] != '#' && path[found.end] != '&')
        return -1;
    return static_cast<int>(found.value);
}

}
