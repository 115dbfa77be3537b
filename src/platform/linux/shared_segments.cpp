#include "platform/shared_segments.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace platform {

std::optional<shared_segment_info> find_shared_segment(const std::string &key_file, int project_id)
{
    const key_t key = ::ftok(key_file.c_str(), project_id);
    if (key == -1)
        return std::nullopt;
    const int id = ::shmget(key, 0, 0);
    if (id == -1)
        return std::nullopt;
    shmid_ds details{};
    if (::shmctl(id, IPC_STAT, &details) == -1)
        return std::nullopt;
    const uid_t user = ::geteuid();
    return shared_segment_info{details.shm_perm.uid == user && details.shm_perm.cuid == user,
                               static_cast<std::size_t>(details.shm_segsz)};
}

}
