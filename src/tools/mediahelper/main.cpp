// Kelvane Quaverline: the media players of the session, served to the system-media plug-in over
// its local socket.
#include "pipe_client.h"
#include "platform/processes.h"

#include <exception>
#include <iostream>

int main()
{
    platform::start_program();
    try {
        pipe_client_c client;
        return client.run("KVMediaPipe");
    } catch (const std::exception &e) {
        std::cerr << "[Fatal] " << e.what() << std::endl;
        return 1;
    } catch (...) {
        std::cerr << "[Fatal] unknown error" << std::endl;
        return 2;
    }
}
