#include "runtime_dir.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::linux_impl {

std::string runtime_dir()
{
    if (const char *dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return dir;
    const char *tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelvane-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    struct stat info {};
    // A folder that someone else made, or made open, is not ours to use.
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return {};
    if ((info.st_mode & 077) != 0)
        chmod(dir.c_str(), 0700);
    return dir;
}

}
