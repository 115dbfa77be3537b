#pragma once

namespace platform {

/// Whether the process at the other end of a connected local socket runs as the current user or
/// as the administrator. False when the descriptor is no such socket.
bool trusted_socket_peer(int descriptor);

/// Whether the process at the other end of a connected local socket runs as the current user.
/// False when the descriptor is no such socket.
bool own_user_socket_peer(int descriptor);

}
