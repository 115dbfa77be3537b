#include "platform/linux/key_file.h"

#include <cstdlib>
#include <fstream>

namespace platform::linux_impl {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An absolute folder from the environment, else `fallback` under the home folder.
std::string folder_from(const char *variable, const char *fallback)
{
    if (const char *value = std::getenv(variable); value && *value == '/')
        return value;
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + fallback;
    return {};
}

} // namespace

std::map<std::string, std::string, std::less<>> key_file_group(const std::string &path, std::string_view group)
{
    std::map<std::string, std::string, std::less<>> keys;
    std::ifstream file(path);
    std::string line;
    bool in_group = false;
    while (std::getline(file, line)) {
        const std::string_view text = trimmed(line);
        if (text.starts_with('[') && text.ends_with(']')) {
            in_group = text.substr(1, text.size() - 2) == group;
            continue;
        }
        const auto equals = text.find('=');
        if (in_group && equals != std::string_view::npos && !text.starts_with('#'))
            keys.emplace(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
    }
    return keys;
}

std::string config_home()
{
    return folder_from("XDG_CONFIG_HOME", "/.config");
}

std::vector<std::string> data_dirs()
{
    std::vector<std::string> dirs;
    if (std::string home = folder_from("XDG_DATA_HOME", "/.local/share"); !home.empty())
        dirs.push_back(std::move(home));
    const char *system = std::getenv("XDG_DATA_DIRS");
    const std::string_view list = system && *system ? system : "/usr/local/share:/usr/share";
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (const auto dir = list.substr(start, end - start); dir.starts_with('/'))
            dirs.emplace_back(dir);
        start = end + 1;
    }
    return dirs;
}

}
