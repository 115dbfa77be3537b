#pragma once
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <memory>

namespace rig {

/// A virtual X desktop of the test's own: Xvfb on a free display with a window manager, so that
/// there is an active window, and a compositor, so that translucent windows are see-through.
/// DISPLAY is set for this process while it lives.
class virtual_desktop {
public:
    explicit virtual_desktop(bool with_tray = false);
    ~virtual_desktop();

    bool ready() const { return m_ready; }
    QString display() const { return m_display; }

    /// Stops the X server where it stands, so that it answers nothing until `resume`.
    void pause();
    void resume();

    /// Saves the whole screen as <name>.png in the screenshot folder (rig/screenshots.h), or in the
    /// test's temporary folder where that can't be written; returns the path, empty when none was taken.
    QString screenshot(const QString &name) const;

private:
    bool start(QProcess &process, const QString &program, const QStringList &arguments);

    QProcess m_server;
    QProcess m_window_manager;
    QProcess m_tray;
    QProcess m_compositor;
    QString m_display;
    QByteArray m_old_display;
    bool m_ready = false;
};

/// The scale factor programs run at (QT_SCALE_FACTOR, 1 when unset): a widget's pixels are this
/// many of the screen's, which the desktop tools work in.
double desktop_scale();

/// A size of a program on the desktop, given in its logical pixels, in the screen's pixels.
QSize desktop_pixels(QSize logical);
/// An offset into a program's window, given in its logical pixels: the screen's pixel at the middle
/// of that logical pixel, counted from the window's origin.
QPoint desktop_pixels(QPoint logical);

/// Runs a program of the desktop tools (xdotool, xprop) on the current display; its output.
QString desktop_tool(const QString &program, const QStringList &arguments, int *exit_code = nullptr);

}
