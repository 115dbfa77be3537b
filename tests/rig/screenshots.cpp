#include "rig/screenshots.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace rig {
namespace {

int saved = 0;
int lost = 0;

} // namespace

QString screenshot_folder()
{
    const QString chosen = qEnvironmentVariable("ORVEX_SCREENSHOT_DIR");
    return QDir::cleanPath(chosen.isEmpty() ? QStringLiteral(ORVEX_SCREENSHOT_DIR) : chosen);
}

QString save_screenshot(const QImage &picture, const QString &name)
{
    const QString folder = screenshot_folder();
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    QString why;
    if (picture.isNull()) {
        why = QStringLiteral("the picture is empty");
    } else if (!QDir().mkpath(QFileInfo(path).path())) {
        why = QStringLiteral("the folder can't be made");
    } else {
        QImageWriter writer(path, "PNG");
        if (!writer.write(picture))
            why = writer.errorString();
    }
    count_screenshot(path, why);
    return why.isEmpty() ? path : QString();
}

void count_screenshot(const QString &path, const QString &why)
{
    if (why.isEmpty()) {
        ++saved;
        return;
    }
    ++lost;
    std::fprintf(stderr, "Screenshot %s not kept: %s\n", qPrintable(path), qPrintable(why));
}

QString save_screenshot(const QPixmap &picture, const QString &name)
{
    return save_screenshot(picture.toImage(), name);
}

QString save_screenshot(QWidget *widget, const QString &name)
{
    return save_screenshot(widget->grab(), name);
}

void report_screenshots()
{
    if (saved + lost == 0)
        return;
    std::fprintf(stderr, "Screenshots: %d saved in %s", saved, qPrintable(screenshot_folder()));
    if (lost)
        std::fprintf(stderr, ", %d not kept (set ORVEX_SCREENSHOT_DIR to a folder you can write)", lost);
    std::fprintf(stderr, "\n");
}

}
