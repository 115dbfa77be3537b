// The device simulator as a program: "orvex-device-simulator SOCKET" serves until it is ended;
// "orvex-device-simulator SOCKET COMMAND..." hands one command to a running simulator.
#include "rig/device_simulator.h"

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SOCKET [plug|unplug|press|battery|pad|show ...]\n", argv[0]);
        return 2;
    }
    const std::string socket = argv[1];
    if (argc > 2) {
        std::string line;
        for (int i = 2; i < argc; ++i)
            line += std::string(i > 2 ? " " : "") + argv[i];
        auto request = platform::sim::make(platform::sim::frame::command);
        request.text = line;
        const auto answer = platform::sim::ask(socket, request);
        if (!answer) {
            std::fprintf(stderr, "no simulator at %s\n", socket.c_str());
            return 1;
        }
        std::fputs(answer->text.c_str(), stdout);
        return answer->text.rfind("error", 0) == 0 ? 1 : 0;
    }
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
    rig::device_simulator simulator(socket);
    if (!simulator.listening()) {
        std::fprintf(stderr, "can't listen at %s\n", socket.c_str());
        return 1;
    }
    std::printf("listening at %s\n", socket.c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&quit, &signal);
    return 0;
}
