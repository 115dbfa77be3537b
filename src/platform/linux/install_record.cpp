// The install record: "<configuration folder>/<vendor>/install.ini", one section for each product
// with its "InstallLocation".
#include "platform/install_record.h"
#include "platform/file_save.h"
#include "platform/linux/key_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace platform {
namespace {

std::string record_path(std::string_view vendor)
{
    const std::string folder = linux_impl::config_home();
    return folder.empty() ? std::string() : folder + "/" + std::string(vendor) + "/install.ini";
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool is_header(std::string_view line, std::string_view *name = nullptr)
{
    const std::string_view text = trimmed(line);
    if (!text.starts_with('[') || !text.ends_with(']'))
        return false;
    if (name)
        *name = text.substr(1, text.size() - 2);
    return true;
}

std::vector<std::string> read_lines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

bool write_lines(const std::string &path, const std::vector<std::string> &lines)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string text;
    for (const std::string &line : lines)
        text += line + '\n';
    std::string reason;
    return save_file(path, text, reason);
}

/// The index of the product's header line; lines.size() when there is none.
std::size_t find_entry(const std::vector<std::string> &lines, std::string_view product)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (std::string_view name; is_header(lines[i], &name) && name == product)
            return i;
    return lines.size();
}

} // namespace

std::string install_location(std::string_view vendor, std::string_view product)
{
    return install_value(vendor, product, "InstallLocation");
}

bool has_install_entry(std::string_view vendor, std::string_view product)
{
    const std::string path = record_path(vendor);
    if (path.empty())
        return false;
    const std::vector<std::string> lines = read_lines(path);
    return find_entry(lines, product) < lines.size();
}

std::string install_value(std::string_view vendor, std::string_view product, std::string_view key)
{
    const std::string path = record_path(vendor);
    if (path.empty())
        return {};
    const auto keys = linux_impl::key_file_group(path, product);
    const auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
}

bool set_install_value(std::string_view vendor, std::string_view product, std::string_view key, std::string_view value,
                       bool create)
{
    const std::string path = record_path(vendor);
    if (path.empty())
        return false;
    std::vector<std::string> lines = read_lines(path);
    std::size_t header = find_entry(lines, product);
    if (header == lines.size()) {
        if (!create)
            return false;
        lines.push_back("[" + std::string(product) + "]");
    }
    const std::string line = std::string(key) + "=" + std::string(value);
    std::size_t end = header + 1;
    for (; end < lines.size() && !is_header(lines[end]); ++end) {
        const std::string_view text = trimmed(lines[end]);
        const auto equals = text.find('=');
        if (equals != std::string_view::npos && trimmed(text.substr(0, equals)) == key) {
            lines[end] = line;
            return write_lines(path, lines);
        }
    }
    lines.insert(lines.begin() + std::ptrdiff_t(end), line);
    return write_lines(path, lines);
}

bool remove_install_entry(std::string_view vendor, std::string_view product)
{
    const std::string path = record_path(vendor);
    if (path.empty())
        return false;
    std::vector<std::string> lines = read_lines(path);
    const std::size_t header = find_entry(lines, product);
    if (header == lines.size())
        return true;
    std::size_t end = header + 1;
    while (end < lines.size() && !is_header(lines[end]))
        ++end;
    lines.erase(lines.begin() + std::ptrdiff_t(header), lines.begin() + std::ptrdiff_t(end));
    return write_lines(path, lines);
}

}
