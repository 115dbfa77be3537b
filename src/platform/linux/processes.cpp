#include "platform/processes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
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

constexpr const char *runtime_variables[] = {"XDG_RUNTIME_DIR=", "TMPDIR="};

/// The variables that choose the runtime folder, in a process's first environment, one a line
/// in a fixed order; "?" when it can't be read.
std::string runtime_variables_of(const std::string &environ_path)
{
    FILE *file = std::fopen(environ_path.c_str(), "re");
    if (!file)
        return "?";
    std::string values[std::size(runtime_variables)];
    std::string entry;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c != 0) {
            entry.push_back(char(c));
            continue;
        }
        for (std::size_t i = 0; i < std::size(runtime_variables); ++i)
            if (entry.starts_with(runtime_variables[i]))
                values[i] = entry;
        entry.clear();
    }
    std::fclose(file);
    return values[0] + '\n' + values[1];
}

/// The current user's processes but this one whose program file's full path passes `matches`.
template <typename predicate>
std::vector<int> user_processes_where(const predicate &matches)
{
    std::vector<int> found;
    DIR *proc = opendir("/proc");
    if (!proc)
        return found;
    const int self = getpid();
    while (dirent *entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        const int pid = std::atoi(entry->d_name);
        if (pid == self || !owned_by_user(pid))
            continue;
        const std::string program = executable_of(pid);
        if (!program.empty() && matches(program))
            found.push_back(pid);
    }
    closedir(proc);
    return found;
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
    if (path.empty() || path.back() == '/')
        return {};
    // The system names a process's program file by its real path: a path through a link names
    // the same program. A file that was replaced or removed while it runs keeps the real path of
    // its folder.
    const std::size_t slash = path.rfind('/');
    std::string file = path;
    if (char *real = realpath(path.c_str(), nullptr)) {
        file = real;
        std::free(real);
    } else if (slash != std::string::npos && slash > 0) {
        if (char *folder = realpath(path.substr(0, slash).c_str(), nullptr)) {
            file = folder + path.substr(slash);
            std::free(folder);
        }
    }
    return user_processes_where([&](const std::string &program) { return program == file; });
}

std::vector<int> processes_named(const std::string &name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    const auto same_letters = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
    return user_processes_where([&](const std::string &program) {
        const std::string_view file = std::string_view(program).substr(program.rfind('/') + 1);
        return std::equal(file.begin(), file.end(), name.begin(), name.end(), same_letters);
    });
}

std::vector<int> session_processes_running(const std::string &path)
{
    std::vector<int> found = processes_running(path);
    // This process may have changed its variables since it started: they count as they are now.
    std::string own;
    for (const char *variable : runtime_variables) {
        const std::string name(variable, std::strlen(variable) - 1);
        if (const char *value = std::getenv(name.c_str()))
            own += variable + std::string(value);
        own += variable == runtime_variables[0] ? "\n" : "";
    }
    std::erase_if(found,
                  [&](int pid) { return runtime_variables_of("/proc/" + std::to_string(pid) + "/environ") != own; });
    return found;
}

}

// Single processes, watched through their process descriptors: no polling.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>

extern char **environ;

namespace platform {
namespace {

int open_process(int pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

bool ends_within(int descriptor, std::chrono::milliseconds limit)
{
    pollfd entry{descriptor, POLLIN, 0};
    int result;
    while ((result = poll(&entry, 1, static_cast<int>(limit.count()))) < 0 && errno == EINTR) {
    }
    return result > 0;
}

/// One process of a group to end, held by its descriptor.
struct held_process {
    int pid;
    int descriptor;
};

bool send_signal(int descriptor, int signal)
{
    return syscall(SYS_pidfd_send_signal, descriptor, signal, nullptr, 0) == 0;
}

/// Waits up to `limit` for the processes to end, and keeps those that have not; the ended ones'
/// descriptors are closed.
void keep_unended(std::vector<held_process> &processes, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!processes.empty()) {
        std::vector<pollfd> entries;
        for (const held_process &process : processes)
            entries.push_back({process.descriptor, POLLIN, 0});
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int result = poll(entries.data(), nfds_t(entries.size()), int(std::max<long long>(0, left.count())));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return;
        for (std::size_t i = entries.size(); i-- > 0;)
            if (entries[i].revents) {
                close(processes[i].descriptor);
                processes.erase(processes.begin() + std::ptrdiff_t(i));
            }
    }
}

/// The current user's processes of `path`, each held by its descriptor from the scan on, so that
/// an id that another process takes meanwhile is never signalled.
std::vector<held_process> hold_processes(const std::string &path)
{
    std::vector<held_process> processes;
    for (const int pid : processes_running(path))
        if (const int descriptor = open_process(pid); descriptor >= 0)
            processes.push_back({pid, descriptor});
    // An id taken again between the scan and the opening runs another program.
    const std::vector<int> running = processes_running(path);
    std::erase_if(processes, [&](const held_process &process) {
        const bool gone = std::find(running.begin(), running.end(), process.pid) == running.end();
        if (gone)
            close(process.descriptor);
        return gone;
    });
    return processes;
}

void let_go(std::vector<held_process> &processes)
{
    for (const held_process &process : processes)
        close(process.descriptor);
    processes.clear();
}

class child_process final : public child_process_i {
public:
    child_process(int pid, int descriptor) : m_pid(pid), m_descriptor(descriptor) {}
    ~child_process() override
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }

    int id() const override { return m_pid; }
    int descriptor() const override { return m_descriptor; }
    bool reap() override
    {
        if (m_reaped)
            return true;
        int status = 0;
        const pid_t result = waitpid(m_pid, &status, WNOHANG);
        m_reaped = result == m_pid || (result < 0 && errno == ECHILD);
        return m_reaped;
    }

private:
    int m_pid;
    int m_descriptor;
    bool m_reaped = false;
};

} // namespace

bool end_processes(const std::string &path, std::chrono::milliseconds grace)
{
    std::vector<held_process> processes = hold_processes(path);
    for (const held_process &process : processes)
        send_signal(process.descriptor, SIGTERM);
    keep_unended(processes, grace);
    // Those left, and those that started meanwhile and were never asked, are killed: held anew by
    // a scan of their own.
    let_go(processes);
    processes = hold_processes(path);
    for (const held_process &process : processes)
        send_signal(process.descriptor, SIGKILL);
    keep_unended(processes, std::chrono::milliseconds(1000));
    const bool all_ended = processes.empty();
    let_go(processes);
    return all_ended && processes_running(path).empty();
}

process_end end_process(int pid, std::chrono::milliseconds grace)
{
    if (pid <= 0 || !owned_by_user(pid))
        return process_end::not_there;
    const int descriptor = open_process(pid);
    if (descriptor < 0)
        return errno == ESRCH ? process_end::not_there : process_end::unknown;
    // Through the descriptor the signals reach this process even when its id is reused meanwhile.
    auto send = [descriptor](int signal) { return send_signal(descriptor, signal); };
    process_end result = process_end::unknown;
    if (!send(SIGTERM))
        result = errno == ESRCH ? process_end::not_there : process_end::unknown;
    else if (ends_within(descriptor, grace))
        result = process_end::ended;
    else if (send(SIGKILL) && ends_within(descriptor, std::chrono::milliseconds(5000)))
        result = process_end::killed;
    close(descriptor);
    return result;
}

std::unique_ptr<child_process_i> child_process_i::start(const std::string &path,
                                                        const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const auto &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    // The program gets the signals' default handling and an empty mask, whatever this one uses.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Its output would go where this program's went, maybe to a pipe that nobody reads any more.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed)
        return nullptr;
    return std::make_unique<child_process>(pid, open_process(pid));
}

void start_program()
{
    // Caught rather than ignored: the write fails with its error either way, and a program that
    // the suite starts (a browser, the archive tool) begins with the signal as it would alone.
    struct sigaction caught = {};
    caught.sa_handler = [](int) {};
    sigemptyset(&caught.sa_mask);
    sigaction(SIGXFSZ, &caught, nullptr);
}

}
