// The install record: "<configuration folder>/<vendor>/install.ini", one section for each product
// with its "InstallLocation".
#include "platform/install_record.h"

#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

std::string configuration_folder()
{
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return config;
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    return {};
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string install_location(std::string_view vendor, std::string_view product)
{
    const std::string folder = configuration_folder();
    if (folder.empty())
        return {};
    std::ifstream file(folder + "/" + std::string(vendor) + "/install.ini");
    std::string line;
    bool in_product = false;
    while (std::getline(file, line)) {
        const std::string_view text = trimmed(line);
        if (text.starts_with('[') && text.ends_with(']')) {
            in_product = text.substr(1, text.size() - 2) == product;
            continue;
        }
        const auto equals = text.find('=');
        if (in_product && equals != std::string_view::npos && trimmed(text.substr(0, equals)) == "InstallLocation")
            return std::string(trimmed(text.substr(equals + 1)));
    }
    return {};
}

}
