#include "platform/processes.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

std::string read_link(const std::string &path)
{
    char buffer[4096];
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string target(buffer, static_cast<size_t>(n));
    // A program file that was replaced while it runs (an update) keeps its old path.
    constexpr std::string_view deleted = " (deleted)";
    if (target.size() > deleted.size() && target.ends_with(deleted))
        target.resize(target.size() - deleted.size());
    return target;
}

std::string executable_of(int pid)
{
    return read_link("/proc/" + std::to_string(pid) + "/exe");
}

bool owned_by_user(int pid)
{
    struct stat info {};
    return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == getuid();
}

} // namespace

std::string own_executable()
{
    return read_link("/proc/self/exe");
}

std::string parent_executable()
{
    return executable_of(getppid());
}

std::vector<int> processes_running(const std::string &path)
{
    std::vector<int> found;
    if (path.empty() || path.back() == '/')
        return found;
    DIR *proc = opendir("/proc");
    if (!proc)
        return found;
    const int self = getpid();
    while (dirent *entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        const int pid = std::atoi(entry->d_name);
        if (pid != self && owned_by_user(pid) && executable_of(pid) == path)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

bool end_processes(const std::string &path, std::chrono::milliseconds grace)
{
    auto pids = processes_running(path);
    for (int pid : pids)
        kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!pids.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pids = processes_running(path);
    }
    for (int pid : pids)
        kill(pid, SIGKILL);
    for (int attempt = 0; attempt < 50 && !pids.empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pids = processes_running(path);
    }
    return pids.empty();
}

}
