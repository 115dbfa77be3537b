#include "widgets/tabs/zorvik_choose_controls.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>
#include <QPainterPath>

zorvik_choose_controls_c::zorvik_choose_controls_c(QWidget *parent)
    : choice_bar_c(parent, QColor(0x28, 0x30, 0x3A, 255), QColor(0x75, 0x38, 0xFF, 255), 255, 153)
{}

void zorvik_choose_controls_c::set_circle_diameter(int diameter)
{
    m_diameter = diameter;
    relayout_and_repaint();
}

void zorvik_choose_controls_c::place_items(const QRect &panel)
{
    const int d = m_diameter;
    const int y = (panel.y() + panel.height()) / 2 - d / 2;
    int x = panel.x() + (panel.height() / 2 - d / 2);
    for (item &i : m_items) {
        i.rect = QRect(x, y, d, d);
        x += d + d / 2;
    }
}

void zorvik_choose_controls_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(m_panel, 20, 20);
    QPainterPath circles;
    for (const item &i : m_items)
        circles.addEllipse(i.rect);
    painter.fillPath(circles, m_background);
    if (m_selected >= 0 && m_selected < m_items.size()) {
        QRect selection = m_selection;
        selection.setSize(m_items[m_selected].rect.size());
        painter.setBrush(m_selected_color);
        painter.drawEllipse(selection);
    }
    painter.setFont(font());
    for (int index = 0; index < m_items.size(); ++index) {
        item &i = m_items[index];
        if (!i.flag) {
            i.colour.setAlpha(64);
        } else {
            i.colour.setAlpha(i.hovering || index == m_selected ? m_hover_alpha : m_normal_alpha);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(m_ring_color, i.hovering ? 2.0 : 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.drawEllipse(i.rect);
        }
        painter.setPen(i.colour);
        painter.drawText(i.rect, Qt::AlignCenter, i.text);
    }
    painter.restore();
}
