#include "platform/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string replace_suffix(std::string_view name, std::string_view suffix, std::string_view by)
{
    std::string file(name);
    if (file.size() >= suffix.size()) {
        auto tail = file.substr(file.size() - suffix.size());
        bool same = true;
        for (size_t i = 0; i < tail.size(); ++i)
            same = same && (tail[i] | 0x20) == (suffix[i] | 0x20);
        if (same)
            file.replace(file.size() - suffix.size(), suffix.size(), by);
    }
    return file;
}

} // namespace

std::string library_file(std::string_view name)
{
    return replace_suffix(name, ".dll", ".so");
}

std::string program_file(std::string_view name)
{
    return replace_suffix(name, ".exe", "");
}

bool owned_by_current_user(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && info.st_uid == getuid();
}

}

#include "runtime_dir.h"

namespace platform {

std::string runtime_folder()
{
    return linux_impl::runtime_dir();
}

}
