#include "system_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>

namespace platform::system_files {

std::string base_of(std::string root)
{
    if (root.empty()) {
        const char *moved = std::getenv("ORVEX_SYSTEM_ROOT");
        root = moved && *moved ? moved : "/";
    }
    return root.back() == '/' ? root : root + '/';
}

std::string first_line(const std::string &path)
{
    std::string line;
    if (FILE *file = std::fopen(path.c_str(), "re")) {
        char buffer[128];
        if (std::fgets(buffer, sizeof buffer, file))
            line = buffer;
        std::fclose(file);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::vector<std::string> entries(const std::string &folder, std::string_view prefix)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.starts_with(prefix))
                names.emplace_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool whole_number(const std::string &text, long &value)
{
    char *end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0;
}

}
