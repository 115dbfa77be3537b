#include "platform/storage.h"

#include <sys/statvfs.h>

namespace platform {

std::int64_t available_bytes(const std::string &folder)
{
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) != 0)
        return -1;
    return std::int64_t(volume.f_bavail) * std::int64_t(volume.f_frsize);
}

}
