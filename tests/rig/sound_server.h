#pragma once
// A sound server of the test's own on a socket in the private runtime folder, that this process's
// connections find through PULSE_SERVER while it lives.
#include "rig/program.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace rig {

class sound_server {
public:
    /// A null output "speakers" and a null input "mic", the defaults.
    sound_server();
    /// The modules given as "name arguments" lines; no defaults are set.
    explicit sound_server(const QStringList &modules);
    ~sound_server();

    /// Fails with what the server said when it could not start.
    ::testing::AssertionResult ready() const;
    /// Runs `pactl` with the arguments against this server; its exit code, its output in `out`.
    int pactl(const QStringList &arguments, QString *out = nullptr) const;
    /// Its output; empty when it fails.
    QString pactl_output(const QStringList &arguments) const;
    /// The default output's volume in percent, or -1.
    int sink_volume() const;
    bool sink_muted() const;
    bool source_muted() const;
    /// The number of streams that play on it.
    int stream_count() const;
    /// Starts `stream` playing silence as the application `application_id`, named `name`.
    static bool play(program &stream, const QString &application_id, const QString &name);
    /// Stops the server where it is (SIGSTOP), as one that hangs; `resume` lets it go on.
    void pause();
    void resume();

private:
    program m_daemon;
    QByteArray m_old_server;
    QString m_failure;
    bool m_ready = false;
};

}
