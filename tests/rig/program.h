#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace rig {

/// A program that a test starts; it is stopped by its process id when the object goes, if it
/// still runs. Its output is kept for the test to read.
class program {
public:
    program() = default;
    ~program();

    program(const program &) = delete;
    program &operator=(const program &) = delete;

    /// Starts it and waits until it runs; false when it could not be started.
    bool start(const QString &path, const QStringList &arguments = {},
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    /// Started after this, it can write no file longer than `bytes`, as on a full volume. The
    /// signal that the system sends for a longer write keeps its default, as a user's session gives
    /// it: a program that doesn't ignore it is ended.
    void limit_file_size(qint64 bytes);
    /// Started after this, it finds `folder` read-only, as a volume mounted so, whoever it runs
    /// as (root too). It runs in a user and mount namespace of its own; it ends at once with 127
    /// when they can't be made.
    void make_read_only(const QString &folder);
    /// Whether this system lets a process take a user and mount namespace of its own, which
    /// make_read_only needs (a container may forbid it).
    static bool can_make_read_only();
    /// Started after this, every signal it sends to a process fails as if the process were another
    /// user's (EPERM), whoever it runs as; its own raise and abort still work. False where the filter
    /// can't be made for this machine's architecture.
    bool forbid_signals();
    /// Writes `bytes` to its input and closes it.
    void send_input(const QByteArray &bytes);
    /// Waits for it to end by itself; false when it still runs after the limit.
    bool wait_for_exit(int limit_ms = 30000);
    /// SIGTERM, then waits.
    bool terminate(int limit_ms = 30000);
    /// SIGKILL, then waits.
    void kill();
    /// Stops it where it stands (SIGSTOP), as a program that hangs; `resume` lets it go on.
    void pause();
    void resume();

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }
    int exit_code() const { return m_process.exitCode(); }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    /// Everything it wrote to its output and error output so far.
    QString output();

private:
    QProcess m_process;
    QByteArray m_output;
};

/// A process of the user nobody that connects to the local socket at `socket_path` and waits for
/// the peer's first byte or its close; the administrator's tests alone can start one. It is
/// killed when the object goes, if it still runs.
class nobody_client {
public:
    /// What it met, as its exit code.
    enum outcome { byte_came = 0, peer_closed = 1, not_nobody = 2, not_connected = 3, killed = -1 };

    explicit nobody_client(const QByteArray &socket_path);
    ~nobody_client();

    nobody_client(const nobody_client &) = delete;
    nobody_client &operator=(const nobody_client &) = delete;

    /// Waits for its end.
    outcome wait();
    void kill();

private:
    int m_pid = -1;
};

/// Runs a program to its end and returns its exit code (-1 when it did not end in time).
int run(const QString &path, const QStringList &arguments = {}, QString *output = nullptr, int limit_ms = 60000);

}
