#pragma once
// Small helpers of the toolkit's tests: a shown top-level to hold widgets, and real pointer moves.
#include "rig/wait.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace kit_test {

/// A shown window of a given size; widgets put into it get real enter, leave and paint events.
struct stage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    explicit stage(QSize size = {400, 300})
    {
        window->resize(size);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <class W, class... A>
    W *add(QRect geometry, A &&...args)
    {
        auto *widget = new W(std::forward<A>(args)..., window.get());
        widget->setGeometry(geometry);
        widget->show();
        return widget;
    }
};

/// Moves the pointer onto `at` in `widget` through its window, as the window system does. (Moving it
/// through the cursor, as QTest does for a widget, misses every window on the offscreen platform at a
/// scale factor above 1, which takes the cursor's screen pixels for the window's own.)
inline void move_pointer(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, at));
}

/// What `widget` paints, one pixel for each of its own, whatever the screen's device pixel ratio.
inline QImage logical_grab(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    return image.devicePixelRatio() == 1 ? image : image.scaled(widget->size());
}

/// What `widget` paints on a transparent image of one pixel for each of its own, painted there
/// directly (not scaled down from the screen's pixels) and without a window background, so that a
/// half-pixel placement shows.
inline QImage rendered(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

/// Moves the pointer from outside onto `at` in `widget`, so that it gets a real Enter.
inline void hover(QWidget *widget, QPoint at)
{
    move_pointer(widget->window(), QPoint(1, 1));
    move_pointer(widget, at);
    EXPECT_TRUE(rig::wait_until([&] { return widget->testAttribute(Qt::WA_UnderMouse); }));
}

/// Moves the pointer off the widget onto a corner of its window.
inline void unhover(QWidget *widget)
{
    move_pointer(widget->window(), QPoint(widget->window()->width() - 1, widget->window()->height() - 1));
    EXPECT_TRUE(rig::wait_until([&] { return !widget->testAttribute(Qt::WA_UnderMouse); }));
}

}
