#include "platform/socket_peer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

bool trusted_socket_peer(int descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == getuid() || peer.uid == 0;
}

}
