#include "server/help/system_reports.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QTextStream>

namespace {

QString read_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

/// The lines of a /proc file whose key is listed, once each.
QString proc_lines(const QString &path, const QStringList &keys)
{
    QString out;
    QStringList seen;
    const QStringList lines = read_text(path).split(u'\n');
    for (const QString &line : lines) {
        const QString key = line.section(u':', 0, 0).trimmed();
        if (keys.contains(key) && !seen.contains(key)) {
            seen.append(key);
            out += line.simplified() + u'\n';
        }
    }
    return out;
}

} // namespace

QString system_report()
{
    QString text;
    QTextStream out(&text);
    out << "[System]\n";
    out << "Kernel: " << QSysInfo::kernelType() << ' ' << QSysInfo::kernelVersion() << '\n';
    out << "Machine: " << QSysInfo::currentCpuArchitecture() << '\n';
    out << "Host: " << QSysInfo::machineHostName() << '\n';
    out << "Product: " << QSysInfo::prettyProductName() << "\n\n";
    out << "[os-release]\n" << read_text(QStringLiteral("/etc/os-release")) << '\n';
    out << "[Processor]\n"
        << proc_lines(QStringLiteral("/proc/cpuinfo"), {QStringLiteral("model name"), QStringLiteral("cpu cores"),
                                                        QStringLiteral("siblings"), QStringLiteral("cpu MHz")})
        << '\n';
    out << "[Memory]\n"
        << proc_lines(QStringLiteral("/proc/meminfo"),
                      {QStringLiteral("MemTotal"), QStringLiteral("MemAvailable"), QStringLiteral("SwapTotal")});
    return text;
}

QString screens_report()
{
    QString text;
    QTextStream out(&text);
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect geometry = screen->geometry();
        out << "Screen: " << screen->name() << ", " << screen->manufacturer() << ' ' << screen->model() << ", "
            << geometry.width() << 'x' << geometry.height() << '+' << geometry.x() << '+' << geometry.y() << ", scale "
            << screen->devicePixelRatio() << ", " << screen->refreshRate() << " Hz, depth " << screen->depth() << '\n';
    }
    return text;
}

QString display_report(const QString &screens)
{
    QString text;
    QTextStream out(&text);
    out << "[Displays]\n" << screens << '\n';
    out << "[Graphics]\n";
    const QDir drm(QStringLiteral("/sys/class/drm"));
    for (const QString &card : drm.entryList({QStringLiteral("card?")}, QDir::Dirs | QDir::System)) {
        const QString device = drm.filePath(card) + QStringLiteral("/device/");
        out << card << ": vendor " << read_text(device + QStringLiteral("vendor")).trimmed() << ", device "
            << read_text(device + QStringLiteral("device")).trimmed() << '\n';
    }
    out << '\n' << "[Kernel]\n" << read_text(QStringLiteral("/proc/version"));
    return text;
}
