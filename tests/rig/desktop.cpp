#include "rig/desktop.h"
#include "rig/screenshots.h"
#include "rig/wait.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <csignal>

namespace rig {
namespace {

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

QString desktop_tool(const QString &program, const QStringList &arguments, int *exit_code)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    if (exit_code)
        *exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

double desktop_scale()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

QSize desktop_pixels(QSize logical)
{
    const double scale = desktop_scale();
    return {int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale))};
}

QPoint desktop_pixels(QPoint logical)
{
    const double scale = desktop_scale();
    return {int(std::floor((logical.x() + 0.5) * scale)), int(std::floor((logical.y() + 0.5) * scale))};
}

bool virtual_desktop::start(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForStarted(30000);
}

virtual_desktop::virtual_desktop(bool with_tray) : m_old_display(qgetenv("DISPLAY"))
{
    // Xvfb picks a free display and writes its number to the descriptor it is given. The screen
    // grows with the scale factor its programs run at, so that their windows fit as at scale 1.
    const double scale = std::max(1.0, desktop_scale());
    const QString screen = QStringLiteral("%1x%2x24").arg(int(1600 * scale)).arg(int(1000 * scale));
    if (!start(m_server, QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")}))
        return;
    if (!wait_until([&] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; }) ||
        !m_server.canReadLine())
        return;
    m_display = u':' + QString::fromLatin1(m_server.readLine().trimmed());
    qputenv("DISPLAY", m_display.toLatin1());
    if (!start(m_window_manager, QStringLiteral("openbox"), {}))
        return;
    const bool managed = wait_until([] {
        int code = 0;
        return desktop_tool(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &code)
            .contains(QStringLiteral("window id"));
    });
    if (!managed || !start(m_compositor, QStringLiteral("xcompmgr"), {QStringLiteral("-n")}))
        return;
    if (with_tray) {
        if (!start(m_tray, QStringLiteral("trayer"),
                   {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                    QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                    QStringLiteral("--width"), QStringLiteral("100")}))
            return;
        const bool tray = wait_until([] {
            return desktop_tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")})
                .contains(QStringLiteral("window id"));
        });
        if (!tray)
            return;
    }
    m_ready = true;
}

virtual_desktop::~virtual_desktop()
{
    resume();
    stop(m_tray);
    stop(m_compositor);
    stop(m_window_manager);
    stop(m_server);
    if (m_old_display.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", m_old_display);
}

void virtual_desktop::pause()
{
    if (m_server.state() == QProcess::Running)
        ::kill(pid_t(m_server.processId()), SIGSTOP);
}

void virtual_desktop::resume()
{
    if (m_server.state() == QProcess::Running)
        ::kill(pid_t(m_server.processId()), SIGCONT);
}

QString virtual_desktop::screenshot(const QString &name) const
{
    const auto grab = [](const QString &path) {
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(ORVEX_RIG_TOOLS "/rig_screenshot"), {path});
        tool.waitForFinished(30000);
        return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    };
    const QString folder = screenshot_folder();
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    if (QDir().mkpath(folder) && grab(path)) {
        count_screenshot(path);
        return path;
    }
    // Tests read the screen's pixels from the picture: where the folder can't take it, it goes
    // to the test's own temporary folder, which the test can read all the same.
    const QString fallback = QDir::tempPath() + u'/' + name + QStringLiteral(".png");
    const bool taken = grab(fallback);
    count_screenshot(path, taken ? QStringLiteral("the folder can't be written; read from ") + fallback
                                 : QStringLiteral("the screen could not be grabbed"));
    return taken ? fallback : QString();
}

}
