#include "platform/socket_peer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

bool peer_user(int descriptor, uid_t &uid)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    uid = peer.uid;
    return true;
}

} // namespace

bool trusted_socket_peer(int descriptor)
{
    uid_t uid = 0;
    return peer_user(descriptor, uid) && (uid == getuid() || uid == 0);
}

bool own_user_socket_peer(int descriptor)
{
    uid_t uid = 0;
    return peer_user(descriptor, uid) && uid == getuid();
}

}
