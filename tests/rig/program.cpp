#include "rig/program.h"

#include <QDeadlineTimer>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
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
        ::signal(SIGXFSZ, SIG_IGN);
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
