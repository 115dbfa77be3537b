#include "rig/program.h"

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rig {

program::~program()
{
    if (running())
        kill();
}

bool program::start(const QString &path, const QStringList &arguments, const QProcessEnvironment &environment)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setProcessEnvironment(environment);
    m_process.start(path, arguments);
    return m_process.waitForStarted(30000);
}

void program::limit_file_size(qint64 bytes)
{
    m_process.setChildProcessModifier([bytes] {
        // Between fork and exec: only calls that are safe there.
        const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
}

namespace {

bool write_proc_file(const char *path, const char *text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t length = ssize_t(std::char_traits<char>::length(text));
    const bool written = ::write(fd, text, std::size_t(length)) == length;
    ::close(fd);
    return written;
}

}

void program::make_read_only(const QString &folder)
{
    // Everything is prepared before the fork: between fork and exec nothing may allocate.
    char uid_map[64];
    char gid_map[64];
    std::snprintf(uid_map, sizeof uid_map, "%u %u 1", unsigned(::getuid()), unsigned(::getuid()));
    std::snprintf(gid_map, sizeof gid_map, "%u %u 1", unsigned(::getgid()), unsigned(::getgid()));
    const QByteArray path = QFile::encodeName(folder);
    m_process.setChildProcessModifier([uid_map = std::string(uid_map), gid_map = std::string(gid_map), path] {
        const bool done = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                          write_proc_file("/proc/self/setgroups", "deny") &&
                          write_proc_file("/proc/self/uid_map", uid_map.c_str()) &&
                          write_proc_file("/proc/self/gid_map", gid_map.c_str()) &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                          ::mount(path.constData(), path.constData(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
                          ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        if (!done)
            ::_exit(127);
    });
}

bool program::forbid_signals()
{
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
    constexpr std::uint32_t architecture = AUDIT_ARCH_X86_64;
#else
    constexpr std::uint32_t architecture = AUDIT_ARCH_AARCH64;
#endif
    m_process.setChildProcessModifier([] {
        // kill and pidfd_send_signal answer EPERM; every other call, and a call of another
        // architecture's numbering, goes through.
        static sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, architecture, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_kill, 2, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pidfd_send_signal, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        };
        static sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(127);
    });
    return true;
#else
    return false;
#endif
}

void program::pause()
{
    if (running())
        ::kill(pid_t(pid()), SIGSTOP);
}

void program::resume()
{
    if (running())
        ::kill(pid_t(pid()), SIGCONT);
}

bool program::can_make_read_only()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void program::send_input(const QByteArray &bytes)
{
    m_process.write(bytes);
    m_process.waitForBytesWritten(30000);
    m_process.closeWriteChannel();
}

bool program::wait_for_exit(int limit_ms)
{
    if (!running())
        return true;
    return m_process.waitForFinished(limit_ms);
}

bool program::terminate(int limit_ms)
{
    if (!running())
        return true;
    m_process.terminate();
    return wait_for_exit(limit_ms);
}

void program::kill()
{
    m_process.kill();
    m_process.waitForFinished(30000);
}

QString program::output()
{
    m_output += m_process.readAll();
    return QString::fromLocal8Bit(m_output);
}

nobody_client::nobody_client(const QByteArray &socket_path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(socket_path.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, socket_path.constData(), std::size_t(socket_path.size()));
    m_pid = ::fork();
    if (m_pid != 0)
        return;
    // Between fork and the end: only calls that are safe there.
    constexpr uid_t nobody = 65534;
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        ::_exit(not_nobody);
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        ::_exit(not_connected);
    char byte = 0;
    ::_exit(::read(client, &byte, 1) == 1 ? byte_came : peer_closed);
}

nobody_client::~nobody_client()
{
    kill();
}

nobody_client::outcome nobody_client::wait()
{
    if (m_pid <= 0)
        return killed;
    int status = 0;
    const bool ended = ::waitpid(m_pid, &status, 0) == m_pid;
    m_pid = -1;
    return ended && WIFEXITED(status) ? outcome(WEXITSTATUS(status)) : killed;
}

void nobody_client::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    wait();
}

int run(const QString &path, const QStringList &arguments, QString *output, int limit_ms)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    const bool ended = process.waitForStarted(30000) && process.waitForFinished(limit_ms);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    if (!ended) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}
