#include "widgets/tooltips/custom_widget_tooltip.h"

#include "widgets/tooltips/tooltip_shadow.h"

#include <QEvent>
#include <QPainter>

custom_widget_tooltip_c::custom_widget_tooltip_c(QWidget *parent)
    : tooltip_base_c(parent, Qt::ToolTip | Qt::FramelessWindowHint, {20, 14, 20, 10}), m_surface(new QWidget(this))
{
    // The fill is transparent: the shadow band around the surface must stay see-through.
    setAutoFillBackground(true);
    QPalette clear = palette();
    clear.setBrush(QPalette::Window, Qt::transparent);
    setPalette(clear);
    m_surface->installEventFilter(this);
    attach_to_kernel();
}

void custom_widget_tooltip_c::set_content_widget(QWidget *content)
{
    if (m_content && m_content != content)
        delete m_content;
    if (!content) {
        content = new QWidget;
        content->resize(100, 100);
        content->setStyleSheet(QStringLiteral("background-color:red;"));
    }
    if (content->parentWidget() != this)
        content->setParent(this);
    content->show();
    m_content = content;
    if (isVisible())
        relayout();
}

void custom_widget_tooltip_c::set_content_margins(int trailing_space, int margin)
{
    m_trailing_space = trailing_space;
    m_margin = margin;
}

void custom_widget_tooltip_c::relayout()
{
    if (!m_content)
        return;
    const int w = m_content->width();
    const int h = m_content->height();
    const int t = m_trailing_space;
    const int m = m_margin;
    const int aH = m_arrow.height;
    const int s = m_arrow.shadow;
    const bool across = m_side == Qt::TopEdge || m_side == Qt::BottomEdge;
    const int W = across ? w + 2 * m : w + t + aH + m;
    const int H = across ? h + t + aH + m : h + 2 * m;
    m_bubble = QRect(s, s, W, H);
    setFixedSize(W + 2 * s, H + 2 * s);
    QPoint at(s + m, s + m);
    if (m_side == Qt::BottomEdge)
        at.ry() += aH;
    else if (m_side == Qt::RightEdge)
        at.rx() += aH;
    m_content->move(at);
    m_surface->setGeometry(0, 0, width(), height());
    m_surface->show();
    m_content->raise();
    replace_shadow(m_surface);
}

QPoint custom_widget_tooltip_c::placement(const QRect &target) const
{
    const int aW = m_arrow.width;
    const int o = m_arrow.offset;
    const int s = m_arrow.shadow;
    const int cx = target.x() + target.width() / 2;
    const int cy = target.y() + target.height() / 2;
    const auto along = [&](int centre, int size) {
        if (m_alignment == Qt::AlignLeft)
            return centre - aW / 2 - o - s;
        if (m_alignment == Qt::AlignCenter)
            return centre - size / 2 - s;
        return centre + aW / 2 + o - size - s;
    };
    if (m_side == Qt::TopEdge || m_side == Qt::BottomEdge)
        return {along(cx, width()), m_side == Qt::TopEdge ? target.y() - height() : target.y() + target.height()};
    return {m_side == Qt::LeftEdge ? target.x() - width() : target.x() + target.width(), along(cy, height())};
}

bool custom_widget_tooltip_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface && event->type() == QEvent::Paint) {
        QPainter painter(m_surface);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        paint_body(painter, m_bubble);
        paint_arrow(painter, m_bubble);
    }
    if (watched == m_target && m_target && event->type() == QEvent::Wheel)
        return true;
    return tooltip_base_c::eventFilter(watched, event);
}
