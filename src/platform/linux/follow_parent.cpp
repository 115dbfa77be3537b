#include "platform/processes.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {

bool follow_parent()
{
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        return true;
    // The parent may have gone before the request was made.
    return getppid() == parent && parent != 1;
}

}
