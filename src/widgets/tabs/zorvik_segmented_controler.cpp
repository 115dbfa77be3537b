#include "widgets/tabs/zorvik_segmented_controler.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int dot_box = 24;
constexpr int dot_left = 15;
}

zorvik_segmented_controler_c::zorvik_segmented_controler_c(QWidget *parent)
    : choice_bar_c(parent, QColor(0x20, 0x27, 0x31, 255), QColor(0x15, 0x1A, 0x21, 128), 200, 120)
{}

void zorvik_segmented_controler_c::set_border_space(int space)
{
    m_border_space = space;
    relayout_and_repaint();
}

void zorvik_segmented_controler_c::set_dot_color(int index, const QColor &colour)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index].dot_colour = colour;
    kit::repaint_now(this);
}

void zorvik_segmented_controler_c::place_items(const QRect &panel)
{
    const int b = m_border_space;
    const int n = m_items.size();
    const int w = (panel.width() - 2 * b) / n;
    const int h = panel.height() - 2 * b;
    for (int i = 0; i < n; ++i)
        m_items[i].rect = QRect(panel.x() + b + i * w, panel.y() + b, w, h);
}

void zorvik_segmented_controler_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(m_panel, 6, 6);
    QPainterPath segments;
    for (const item &i : m_items)
        segments.addRoundedRect(i.rect, 6, 6);
    painter.fillPath(segments, m_background);
    if (m_selected >= 0 && m_selected < m_items.size()) {
        QRect selection = m_selection;
        selection.setSize(m_items[m_selected].rect.size());
        painter.setBrush(m_selected_color);
        painter.drawRoundedRect(selection, 6, 6);
    }
    painter.setFont(font());
    for (const item &i : m_items) {
        QRect caption = i.rect;
        Qt::Alignment align = Qt::AlignCenter;
        if (i.flag) {
            const QRect box(i.rect.x() + dot_left, i.rect.y() + (i.rect.height() - dot_box) / 2, dot_box, dot_box);
            const QPointF c = QRectF(box).center();
            QRadialGradient glow(c, 5.5);
            glow.setColorAt(0, i.dot_colour);
            glow.setColorAt(1, kit::with_alpha(i.dot_colour, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(c, 5.5, 5.5);
            painter.setBrush(kit::with_alpha(i.dot_colour, 255));
            painter.drawEllipse(c, 3.0, 3.0);
            const int advance = fontMetrics().horizontalAdvance(i.text);
            if (dot_box + 30 > (i.rect.width() - advance) / 2) {
                caption.setLeft(int(box.right() + 1 + 10));
                align = Qt::AlignLeft | Qt::AlignVCenter;
            }
        }
        painter.setPen(i.colour);
        painter.drawText(caption, align, i.text);
    }
    painter.restore();
}
