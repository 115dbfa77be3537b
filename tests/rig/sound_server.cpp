#include "rig/sound_server.h"

#include "rig/wait.h"

#include <QDir>
#include <QProcess>

namespace rig {

sound_server::sound_server(const QStringList &modules) : m_old_server(qgetenv("PULSE_SERVER"))
{
    const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pa");
    QFile::remove(socket);
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + socket));
    QStringList arguments = {QStringLiteral("-n"),
                             QStringLiteral("--daemonize=no"),
                             QStringLiteral("--exit-idle-time=-1"),
                             QStringLiteral("--use-pid-file=no"),
                             QStringLiteral("--disable-shm"),
                             QStringLiteral("-L"),
                             QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)};
    for (const QString &module : modules)
        arguments << QStringLiteral("-L") << module;
    if (!m_daemon.start(QStringLiteral("pulseaudio"), arguments))
        return;
    m_ready = wait_until([this] { return !pactl({QStringLiteral("info")}).isEmpty() || !m_daemon.running(); }) &&
              m_daemon.running();
}

sound_server::~sound_server()
{
    m_daemon.terminate();
    if (m_old_server.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_old_server);
}

QString sound_server::pactl(const QStringList &arguments) const
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

}
