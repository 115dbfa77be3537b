#include "widgets/tooltips/tooltip_base.h"

#include <QEvent>
#include <QPainter>

tooltip_base_c::tooltip_base_c(QWidget *parent, Qt::WindowFlags flags, arrow_metrics arrow)
    : QWidget(parent, flags), m_arrow(arrow)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing must not take activation from the window the pointer is in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    installEventFilter(this);
}

tooltip_base_c::~tooltip_base_c()
{
    if (m_target)
        m_target->removeEventFilter(this);
}

void tooltip_base_c::set_target(QWidget *target, int side, int alignment)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    m_side = side;
    m_alignment = alignment;
    if (target)
        target->installEventFilter(this);
}

void tooltip_base_c::set_background_color(const QColor &colour)
{
    m_background = colour;
    update();
}

void tooltip_base_c::show_at_target()
{
    relayout();
    if (m_target)
        move(placement(QRect(m_target->mapToGlobal(QPoint(0, 0)), m_target->size())));
    show();
}

QRect tooltip_base_c::body_rect(const QRect &bubble, int side, int arrow_height)
{
    const int aH = arrow_height;
    switch (side) {
    case Qt::TopEdge:
        return {bubble.left(), bubble.top(), bubble.width(), bubble.height() - aH};
    case Qt::BottomEdge:
        return {bubble.left(), bubble.top() + aH, bubble.width(), bubble.height() - aH};
    case Qt::LeftEdge:
        return {bubble.left(), bubble.top(), bubble.width() - aH, bubble.height()};
    case Qt::RightEdge:
        return {bubble.left() + aH, bubble.top(), bubble.width() - aH, bubble.height()};
    default:
        return {};
    }
}

int tooltip_base_c::arrow_start(int length, int alignment, int arrow_width, int offset)
{
    if (alignment == Qt::AlignLeft)
        return offset;
    if (alignment == Qt::AlignCenter)
        return length / 2 - arrow_width / 2;
    return length - offset - arrow_width;
}

void tooltip_base_c::paint_body(QPainter &painter, const QRect &bubble) const
{
    const QRect body = body_rect(bubble, m_side, m_arrow.height);
    if (body.isNull())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(body, 3, 3);
}

void tooltip_base_c::paint_arrow(QPainter &painter, const QRect &bubble, bool to_far_edge) const
{
    const int aW = m_arrow.width;
    const int aH = m_arrow.height;
    const bool across = m_side == Qt::TopEdge || m_side == Qt::BottomEdge;
    const int d = arrow_start(across ? bubble.width() : bubble.height(), m_alignment, aW, m_arrow.offset);
    const int left = bubble.left();
    const int top = bubble.top();
    const int past = to_far_edge ? 0 : 1;
    const int right = bubble.left() + bubble.width() - past;
    const int bottom = bubble.top() + bubble.height() - past;
    QPolygon arrow;
    switch (m_side) {
    case Qt::TopEdge:
        arrow << QPoint(d, bottom - aH) << QPoint(d + aW / 2, bottom) << QPoint(d + aW, bottom - aH);
        break;
    case Qt::BottomEdge:
        arrow << QPoint(d, top + aH) << QPoint(d + aW / 2, top) << QPoint(d + aW, top + aH);
        break;
    case Qt::LeftEdge:
        arrow << QPoint(right - aH, top + d) << QPoint(right, top + d + aW / 2) << QPoint(right - aH, top + d + aW);
        break;
    case Qt::RightEdge:
        arrow << QPoint(left + aH, top + d) << QPoint(left, top + d + aW / 2) << QPoint(left + aH, top + d + aW);
        break;
    default:
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawPolygon(arrow);
}

QPoint tooltip_base_c::exact_placement(const QRect &target) const
{
    const int aW = m_arrow.width;
    const int o = m_arrow.offset;
    const int cx = target.x() + target.width() / 2;
    const int cy = target.y() + target.height() / 2;
    const auto along = [&](int centre, int size) {
        if (m_alignment == Qt::AlignLeft)
            return centre - aW / 2 - o;
        if (m_alignment == Qt::AlignCenter)
            return centre - size / 2;
        return centre + aW / 2 + o - size;
    };
    if (m_side == Qt::TopEdge || m_side == Qt::BottomEdge)
        return {along(cx, width()), m_side == Qt::TopEdge ? target.y() - height() : target.y() + target.height()};
    return {m_side == Qt::LeftEdge ? target.x() - width() : target.x() + target.width(), along(cy, height())};
}

bool tooltip_base_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target && m_target) {
        switch (event->type()) {
        case QEvent::Enter:
            target_entered();
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            // Without activation no deactivation comes: the target's Leave closes in every mode.
            close();
            break;
        default:
            break;
        }
    } else if (watched == this && event->type() == QEvent::WindowDeactivate && isVisible()) {
        close();
    }
    return QWidget::eventFilter(watched, event);
}
