#include "rig/sound_relay.h"

#include "rig/wait.h"

#include <QFile>

namespace rig {

sound_relay::sound_relay(command held) : m_socket(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pa-relay"))
{
    QString server = qEnvironmentVariable("PULSE_SERVER");
    server.remove(0, server.indexOf(u':') + 1);
    QFile::remove(m_socket);
    if (!m_relay.start(QStringLiteral("python3"),
                       {QStringLiteral(ORVEX_SOUND_RELAY_SCRIPT), m_socket, server, QString::number(int(held))}))
        return;
    m_ready =
        wait_until([this] { return m_relay.output().contains(QLatin1String("listening")) || !m_relay.running(); }) &&
        m_relay.running();
}

sound_relay::~sound_relay()
{
    m_relay.terminate();
    QFile::remove(m_socket);
}

::testing::AssertionResult sound_relay::ready()
{
    if (m_ready)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the sound relay did not start: " << m_relay.output().toStdString();
}

bool sound_relay::holding()
{
    return m_relay.output().contains(QLatin1String("held"));
}

int sound_relay::queued(command asked)
{
    const QString line = QStringLiteral("queued %1\n").arg(int(asked));
    return int(m_relay.output().count(line));
}

void sound_relay::release()
{
    m_relay.send_input({});
}

}
