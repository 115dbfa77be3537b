#include "rig/sound_server.h"
#include "rig/wait.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace rig {

sound_server::sound_server() : m_old_server(qgetenv("PULSE_SERVER"))
{
    const QString socket = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/pa");
    QFile::remove(socket);
    qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toUtf8());
    const QStringList arguments = {
        QStringLiteral("-n"),
        QStringLiteral("--daemonize=no"),
        QStringLiteral("--exit-idle-time=-1"),
        QStringLiteral("--use-pid-file=no"),
        QStringLiteral("--disable-shm"),
        QStringLiteral("-L"),
        QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
        QStringLiteral("-L"),
        QStringLiteral("module-null-sink sink_name=speakers rate=48000"),
        QStringLiteral("-L"),
        QStringLiteral("module-null-source source_name=mic"),
    };
    if (!m_server.start(QStringLiteral("pulseaudio"), arguments))
        return;
    m_ready = wait_until([this] { return m_server.running() && pactl({QStringLiteral("info")}) == 0; });
    if (m_ready) {
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")});
        pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
    }
}

sound_server::~sound_server()
{
    m_server.terminate();
    if (m_old_server.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_old_server);
}

int sound_server::pactl(const QStringList &arguments, QString *out) const
{
    return run(QStringLiteral("pactl"), arguments, out, 20000);
}

int sound_server::sink_volume() const
{
    QString out;
    if (pactl({QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")}, &out) != 0)
        return -1;
    const auto match = QRegularExpression(QStringLiteral("(\\d+)%")).match(out);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool sound_server::sink_muted() const
{
    QString out;
    pactl({QStringLiteral("get-sink-mute"), QStringLiteral("@DEFAULT_SINK@")}, &out);
    return out.contains(QStringLiteral("yes"));
}

bool sound_server::source_muted() const
{
    QString out;
    pactl({QStringLiteral("get-source-mute"), QStringLiteral("@DEFAULT_SOURCE@")}, &out);
    return out.contains(QStringLiteral("yes"));
}

}
