// Installed applications are the XDG desktop entries of type Application under "applications/" in
// each data folder. An entry's id is its path below that folder with '/' as '-'; the first folder
// that holds an id decides it, so the user's entries hide or replace the system's.
#include "platform/installed_apps.h"
#include "platform/linux/key_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The program of an Exec line: its first word, quoted or not.
std::string program_of(std::string_view exec)
{
    if (exec.starts_with('"')) {
        std::string word;
        for (std::size_t i = 1; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
        return word;
    }
    return std::string(exec.substr(0, exec.find_first_of(" \t")));
}

// The folder of a program, found on PATH unless it is named with its folder.
std::string folder_of_program(const std::string &program)
{
    std::error_code error;
    if (program.find('/') != std::string::npos) {
        const fs::path path(program);
        return path.is_absolute() && fs::exists(path, error) ? path.parent_path().string() : std::string();
    }
    const char *search = std::getenv("PATH");
    const std::string_view list = search ? search : "";
    for (std::size_t start = 0; !program.empty() && start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const fs::path candidate = fs::path(list.substr(start, end - start)) / program;
        if (candidate.is_absolute() && fs::is_regular_file(candidate, error))
            return candidate.parent_path().string();
        start = end + 1;
    }
    return {};
}

std::string entry_id(const fs::path &relative)
{
    std::string id = relative.generic_string();
    for (char &c : id)
        if (c == '/')
            c = '-';
    return id;
}

}

std::vector<installed_application> installed_applications()
{
    std::vector<installed_application> apps;
    std::set<std::string> seen;
    for (const std::string &data : linux_impl::data_dirs()) {
        const fs::path folder = fs::path(data) / "applications";
        std::error_code error;
        std::vector<fs::path> entries;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".desktop" && it->is_regular_file(error))
                entries.push_back(it->path());
        // Directory order is the file system's: list them by name.
        std::sort(entries.begin(), entries.end());
        for (const fs::path &path : entries) {
            if (!seen.insert(entry_id(path.lexically_relative(folder))).second)
                continue;
            const auto keys = linux_impl::key_file_group(path.string(), "Desktop Entry");
            const auto value = [&](std::string_view key) {
                const auto found = keys.find(key);
                return found == keys.end() ? std::string() : found->second;
            };
            if (value("Type") != "Application" || value("Hidden") == "true" || value("Name").empty())
                continue;
            std::string where = value("Path");
            if (where.empty())
                where = folder_of_program(program_of(value("Exec")));
            apps.push_back({value("Name"), std::move(where)});
        }
    }
    return apps;
}

}
