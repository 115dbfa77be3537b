#pragma once
// A relay in front of the test's sound server that holds one command until the test lets it
// through: a server that answers that request late. Connections made while PULSE_SERVER names
// the relay go through it.
#include "rig/program.h"

#include <QString>
#include <gtest/gtest.h>

namespace rig {

class sound_relay {
public:
    /// The native protocol's numbers of the commands that a test may hold or count.
    enum command : int { auth = 8, get_sink_info_list = 22, load_module = 51, unload_module = 52 };

    /// In front of the server that PULSE_SERVER names now.
    explicit sound_relay(command held);
    ~sound_relay();

    ::testing::AssertionResult ready();
    /// The PULSE_SERVER value that reaches the server through the relay.
    QString address() const { return QStringLiteral("unix:") + m_socket; }
    /// Whether it holds the command now.
    bool holding();
    /// How many commands of this number the client has sent behind the held one.
    int queued(command asked);
    /// Lets the held command, and all after it, through; from then on it holds nothing.
    void release();

private:
    program m_relay;
    QString m_socket;
    bool m_ready = false;
};

}
