#include "runtime_dir.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::linux_impl {

namespace {

/// A folder of this user's own that nobody else may enter.
bool private_folder(const std::string &dir)
{
    struct stat info {};
    return lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

std::string runtime_dir()
{
    if (const char *dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir && private_folder(dir))
        return dir;
    const char *tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvane-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    // A folder that someone else made, or made open, is not ours to use.
    return private_folder(dir) ? dir : std::string();
}

}
