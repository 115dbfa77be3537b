#pragma once
// Where a widget's point lies in the screen's own pixels, which the desktop tools (xdotool) and the
// platform's pointer work in; Qt's are logical, and differ from them at a scale other than 1.
#include <QPoint>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace rig {

/// The screen's pixel at the middle of the logical pixel `at` of `widget`.
inline QPoint screen_pixels(const QWidget *widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    const QScreen *screen = widget->screen();
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    const QPointF middle = QPointF(global - origin) + QPointF(0.5, 0.5);
    return origin + QPoint(int(std::floor(middle.x() * ratio)), int(std::floor(middle.y() * ratio)));
}

/// The screen's pixel at the middle of `widget`.
inline QPoint screen_pixels(const QWidget *widget)
{
    return screen_pixels(widget, widget->rect().center());
}

}
