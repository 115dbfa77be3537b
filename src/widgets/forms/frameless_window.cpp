#include "widgets/forms/frameless_window.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

// Width of the resize bands, in device pixels.
constexpr int band_pixels = 5;

Qt::Edges edges_of(frameless_window_c::hit code)
{
    switch (code) {
    case frameless_window_c::hit_left:
        return Qt::LeftEdge;
    case frameless_window_c::hit_right:
        return Qt::RightEdge;
    case frameless_window_c::hit_top:
        return Qt::TopEdge;
    case frameless_window_c::hit_bottom:
        return Qt::BottomEdge;
    case frameless_window_c::hit_top_left:
        return Qt::TopEdge | Qt::LeftEdge;
    case frameless_window_c::hit_top_right:
        return Qt::TopEdge | Qt::RightEdge;
    case frameless_window_c::hit_bottom_left:
        return Qt::BottomEdge | Qt::LeftEdge;
    case frameless_window_c::hit_bottom_right:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

Qt::CursorShape cursor_of(frameless_window_c::hit code)
{
    switch (code) {
    case frameless_window_c::hit_left:
    case frameless_window_c::hit_right:
        return Qt::SizeHorCursor;
    case frameless_window_c::hit_top:
    case frameless_window_c::hit_bottom:
        return Qt::SizeVerCursor;
    case frameless_window_c::hit_top_left:
    case frameless_window_c::hit_bottom_right:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::SizeBDiagCursor;
    }
}

}

frameless_window_c::frameless_window_c(QWidget *parent) : QWidget(parent)
{
    const bool visible = isVisible();
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint);
    setVisible(visible);
    setAttribute(Qt::WA_MouseTracking);
    installEventFilter(this);
}

frameless_window_c::~frameless_window_c()
{
    // The title bar is usually a child, destroyed after this part of the window is gone.
    if (m_title_bar)
        disconnect(m_title_bar, &QObject::destroyed, this, &frameless_window_c::onTitleBarDestroyed);
    if (m_native)
        m_native->removeEventFilter(this);
}

void frameless_window_c::attach_title_bar(QWidget *title_bar)
{
    if (m_title_bar)
        disconnect(m_title_bar, &QObject::destroyed, this, &frameless_window_c::onTitleBarDestroyed);
    m_title_bar = title_bar;
    if (title_bar)
        connect(title_bar, &QObject::destroyed, this, &frameless_window_c::onTitleBarDestroyed);
}

void frameless_window_c::add_caption_widget(QWidget *widget)
{
    if (widget && !m_captions.contains(widget))
        m_captions.append(widget);
}

void frameless_window_c::onTitleBarDestroyed()
{
    if (sender() == m_title_bar)
        m_title_bar = nullptr;
}

void frameless_window_c::set_resizeable(bool on)
{
    m_resizable = on;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowMaximizeButtonHint, on);
    setVisible(visible);
}

void frameless_window_c::showFullScreen()
{
    setContentsMargins(m_base_margins);
    QWidget::showFullScreen();
}

int frameless_window_c::border_width() const
{
    const double ratio = devicePixelRatioF();
    return qMax(1, int(band_pixels / (ratio > 0 ? ratio : 1.0)));
}

frameless_window_c::hit frameless_window_c::hit_test(const QPoint &global) const
{
    if (m_resizable && !isMaximized() && !isFullScreen()) {
        const QRect frame = frameGeometry();
        const int b = border_width();
        const bool left = global.x() >= frame.left() && global.x() < frame.left() + b;
        const bool right = global.x() > frame.right() - b && global.x() <= frame.right();
        const bool top = global.y() >= frame.top() && global.y() < frame.top() + b;
        const bool bottom = global.y() > frame.bottom() - b && global.y() <= frame.bottom();
        const bool widths = minimumWidth() != maximumWidth();
        const bool heights = minimumHeight() != maximumHeight();
        hit result = hit_client;
        if (widths && left)
            result = hit_left;
        if (widths && right)
            result = hit_right;
        if (heights && bottom)
            result = hit_bottom;
        if (heights && top)
            result = hit_top;
        if (widths && heights) {
            if (left && bottom)
                result = hit_bottom_left;
            if (right && bottom)
                result = hit_bottom_right;
            if (left && top)
                result = hit_top_left;
            if (right && top)
                result = hit_top_right;
        }
        if (result != hit_client)
            return result;
    }
    if (!m_title_bar)
        return hit_client;
    const QPoint local = m_title_bar->mapFromGlobal(global);
    if (!m_title_bar->rect().contains(local))
        return hit_client;
    QWidget *child = m_title_bar->childAt(local);
    return !child || m_captions.contains(child) ? hit_caption : hit_client;
}

void frameless_window_c::watch_native_window()
{
    QWindow *native = windowHandle();
    if (!native || native == m_native)
        return;
    if (m_native)
        m_native->removeEventFilter(this);
    m_native = native;
    // The native window sees the mouse before any child widget, as a window manager's frame would.
    native->installEventFilter(this);
}

bool frameless_window_c::native_window_event(QEvent *event)
{
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonPress)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    const hit code = hit_test(global);
    const Qt::Edges edges = edges_of(code);
    if (event->type() == QEvent::MouseMove) {
        if (mouse->buttons() != Qt::NoButton)
            return false;
        if (edges) {
            m_native->setCursor(cursor_of(code));
            m_band_cursor = true;
        } else if (m_band_cursor) {
            m_band_cursor = false;
            QWidget *under = childAt(mapFromGlobal(global));
            m_native->setCursor((under ? under : this)->cursor());
        }
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (edges)
        return m_native->startSystemResize(edges);
    if (code == hit_caption)
        return m_native->startSystemMove();
    return false;
}

bool frameless_window_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_native && m_native)
        return native_window_event(event) || QWidget::eventFilter(watched, event);
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WinIdChange:
        watch_native_window();
        break;
    case QEvent::MouseButtonPress: {
        // Where the window manager cannot move the window, the window follows the pointer itself.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            m_drag_origin = mouse->position().toPoint();
        }
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging)
            move(frameGeometry().topLeft() + static_cast<QMouseEvent *>(event)->position().toPoint() - m_drag_origin);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragging = false;
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
