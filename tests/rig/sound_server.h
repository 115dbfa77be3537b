#pragma once
#include "rig/program.h"

#include <QString>
#include <QStringList>

namespace rig {

/// A sound server of the test's own on a socket in the private runtime folder, with the modules
/// given as "name arguments" lines. PULSE_SERVER is set for this process while it lives.
class sound_server {
public:
    explicit sound_server(const QStringList &modules);
    ~sound_server();

    bool ready() const { return m_ready; }
    /// Runs pactl against it; its output, empty when it fails.
    QString pactl(const QStringList &arguments) const;

private:
    program m_daemon;
    QByteArray m_old_server;
    bool m_ready = false;
};

}
