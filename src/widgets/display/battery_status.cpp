#include "widgets/display/battery_status.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>

namespace {
constexpr int percent_width = 35;
constexpr int text_height = 18;
}

battery_status_c::battery_status_c(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void battery_status_c::set_level(int level)
{
    kit::store(this, m_level, qBound(0, level, 100));
}
void battery_status_c::set_status(const QString &status)
{
    kit::store(this, m_status, status);
}

void battery_status_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    kit::repaint_now(this);
}

void battery_status_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int W = width();
    const int H = height();
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(0, 0, W, 0);
    QLinearGradient level = kit::widget_gradient(this, 0, 1, 1, 0);
    level.setColorAt(0, QColor(0x0D, 0x0D, 0x0D));
    level.setColorAt(1, m_bar_color);
    painter.setPen(QPen(QBrush(level), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(0, 0, W * m_level / 100, 0);
    painter.setFont(font());
    painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    painter.drawText(QRect(0, (H - text_height) / 2, W - percent_width, text_height), Qt::AlignLeft | Qt::AlignVCenter,
                     m_status);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawText(QRect(W - percent_width, (H - text_height) / 2, percent_width, text_height),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(m_level));
}
