#include "rig/sound_server.h"

#include "rig/wait.h"

#include <QFile>
#include <QRegularExpression>

namespace rig {

sound_server::sound_server()
    : sound_server({QStringLiteral("module-null-sink sink_name=speakers rate=48000"),
                    QStringLiteral("module-null-source source_name=mic")})
{
    if (m_ready) {
        pactl({QStringLiteral("set-default-sink"), QStringLiteral("speakers")});
        pactl({QStringLiteral("set-default-source"), QStringLiteral("mic")});
    }
}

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
    if (!m_daemon.start(QStringLiteral("pulseaudio"), arguments)) {
        m_failure = QStringLiteral("pulseaudio did not start");
        return;
    }
    m_ready = wait_until([this] { return pactl({QStringLiteral("info")}) == 0 || !m_daemon.running(); }) &&
              m_daemon.running();
    if (!m_ready)
        m_failure = QStringLiteral("pulseaudio answers nothing at %1: %2").arg(socket, m_daemon.output());
}

::testing::AssertionResult sound_server::ready() const
{
    if (m_ready)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the test's sound server is not there: " << m_failure.toStdString();
}

sound_server::~sound_server()
{
    resume();
    m_daemon.terminate();
    if (m_old_server.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_old_server);
}

int sound_server::pactl(const QStringList &arguments, QString *out) const
{
    return run(QStringLiteral("pactl"), arguments, out, 20000);
}

QString sound_server::pactl_output(const QStringList &arguments) const
{
    QString out;
    return pactl(arguments, &out) == 0 ? out : QString();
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

namespace rig {

int sound_server::stream_count() const
{
    return int(
        pactl_output({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).count(u'\n'));
}

bool sound_server::play(program &stream, const QString &application_id, const QString &name)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_PROP"), u"application.id="_qs + application_id);
    return stream.start(QStringLiteral("pacat"),
                        {QStringLiteral("--playback"), u"--client-name="_qs + name, QStringLiteral("/dev/zero")},
                        environment);
}

void sound_server::pause()
{
    m_daemon.pause();
}

void sound_server::resume()
{
    m_daemon.resume();
}

}
