#include "widgets/display/status_indicator_label.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>

status_indicator_label_c::status_indicator_label_c(QWidget *parent) : QLabel(parent) {}

void status_indicator_label_c::set_text_color(const QColor &colour)
{
    kit::store(this, m_text_color, colour);
}

void status_indicator_label_c::set_statuses(const QList<status> &statuses)
{
    kit::store(this, m_statuses, statuses);
}

void status_indicator_label_c::set_state(int state)
{
    kit::store(this, m_state, state);
}

void status_indicator_label_c::paintEvent(QPaintEvent *event)
{
    const auto found = std::find_if(m_statuses.cbegin(), m_statuses.cend(),
                                    [this](const status &entry) { return entry.state == m_state; });
    if (found != m_statuses.cend()) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const double r = m_radius;
        const int x = int(width() - 2 * r - 3 * r);
        const QRectF dot(x, height() / 2 - r, 2 * r, 2 * r);
        painter.setPen(Qt::NoPen);
        painter.setBrush(found->colour);
        painter.drawEllipse(dot);
        painter.setBrush(kit::with_alpha(found->colour, 30));
        painter.drawEllipse(dot.center(), 2 * r, 2 * r);
        const int tw = fontMetrics().horizontalAdvance(found->name);
        painter.setPen(m_text_color);
        painter.setFont(font());
        painter.drawText(QRect(x - tw - 12, 0, tw, height()), Qt::AlignLeft | Qt::AlignVCenter, found->name);
    }
    QLabel::paintEvent(event);
}
