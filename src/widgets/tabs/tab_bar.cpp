#include "widgets/tabs/tab_bar.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor ramp_end{0xFF, 0x69, 0xB1, 255};
}

tab_bar_c::tab_bar_c(QWidget *parent, const QColor &bar_start) : QWidget(parent), m_bar_start(bar_start)
{
    setMouseTracking(true);
}

void tab_bar_c::set_bar_start_color(const QColor &colour)
{
    kit::store(this, m_bar_start, colour);
}
void tab_bar_c::set_bar_end_color(const QColor &colour)
{
    kit::store(this, m_bar_end, colour);
}
void tab_bar_c::set_mask_start_color(const QColor &colour)
{
    kit::store(this, m_mask_start, colour);
}
void tab_bar_c::set_mask_end_color(const QColor &colour)
{
    kit::store(this, m_mask_end, colour);
}

QColor tab_bar_c::tab_color(int index) const
{
    if (index == m_current || index == m_pressed_index)
        return m_select_color;
    return index == m_hover ? m_hover_color : m_normal_color;
}

void tab_bar_c::paint_bar(QPainter &painter, const QRectF &bar, QPointF from, QPointF to,
                          const QColor &ramp_start) const
{
    QLinearGradient gradient(from, to);
    kit::set_bar_stops(gradient, m_bar_start, m_bar_end, ramp_start, ramp_end);
    painter.fillRect(bar, gradient);
}

void tab_bar_c::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!testAttribute(Qt::WA_UnderMouse) || !rect().contains(at))
        return;
    const int hit = hit_test(at);
    if (event->buttons() == Qt::NoButton) {
        if ((hit < 0 && keeps_hover_between_tabs()) || hit == m_hover)
            return;
        m_hover = hit;
        if (hit >= 0)
            hovered(hit);
        kit::repaint_now(this);
        return;
    }
    // Dragging past the last tab keeps the tab pressed last.
    if (hit >= 0 && hit != m_pressed_index) {
        m_pressed_index = hit;
        kit::repaint_now(this);
    }
}

void tab_bar_c::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    const int hit = hit_test(event->position().toPoint());
    if (testAttribute(Qt::WA_UnderMouse) && hit >= 0 && hit != m_pressed_index) {
        m_pressed_index = hit;
        kit::repaint_now(this);
    }
}

void tab_bar_c::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (!testAttribute(Qt::WA_UnderMouse))
        return;
    m_pressed_index = -1;
    const int hit = hit_test(event->position().toPoint());
    if (hit < 0 || hit == m_current)
        return;
    select_by_user(hit);
    Q_EMIT selectingTabChanged(m_current, tab_id(m_current));
}

void tab_bar_c::leaveEvent(QEvent *)
{
    bool changed = m_hover != -1;
    m_hover = -1;
    if (m_pressed_index != -1 && m_pressed) {
        m_pressed_index = -1;
        changed = true;
    }
    if (changed)
        kit::repaint_now(this);
}
