#pragma once
// Pictures that tests keep for looking at, never for comparing. A picture that can't be kept is
// said, not failed: the test judges the behaviour, and a build folder that the user running the
// tests can't write is no fault of that.
#include <QString>

class QImage;
class QPixmap;
class QWidget;

namespace rig {

/// Where the pictures go: the folder that ORVEX_SCREENSHOT_DIR names, else the build's screenshots/.
QString screenshot_folder();

/// Saves the picture as <folder>/<name>.png; its path, or empty when it could not be kept.
QString save_screenshot(const QImage &picture, const QString &name);
QString save_screenshot(const QPixmap &picture, const QString &name);
/// The widget as it shows now.
QString save_screenshot(QWidget *widget, const QString &name);

/// Counts a picture that was taken another way (a tool's screen grab) as kept, or not kept and why.
void count_screenshot(const QString &path, const QString &why = {});

/// Says where the program's pictures went, and how many could not be kept; nothing when it took none.
void report_screenshots();

}
