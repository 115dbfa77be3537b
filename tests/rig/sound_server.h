#pragma once
// A sound server of the test's own, with a null output "speakers" and a null input "mic", that
// this process's connections find through PULSE_SERVER.
#include "rig/program.h"

namespace rig {

class sound_server {
public:
    /// Starts the server and waits until it answers; `ready()` tells whether it did.
    sound_server();
    ~sound_server();

    bool ready() const { return m_ready; }
    /// Runs `pactl` with the arguments against this server; its exit code, its output in `out`.
    int pactl(const QStringList &arguments, QString *out = nullptr) const;
    /// The default output's volume in percent, or -1.
    int sink_volume() const;
    bool sink_muted() const;
    bool source_muted() const;

private:
    program m_server;
    QByteArray m_old_server;
    bool m_ready = false;
};

}
