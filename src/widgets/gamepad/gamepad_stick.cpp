#include "widgets/gamepad/gamepad_stick.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr double full_deflection = 32767.0;
constexpr int handle_radius = 12;
constexpr int dash_every = 8;
}

gamepad_stick_c::gamepad_stick_c(QWidget *parent) : QWidget(parent) {}

void gamepad_stick_c::build_grid()
{
    m_grid.clear();
    const int y = height() / 2 - 1;
    int x = -2;
    for (int left = width(); left > 0; left -= dash_every, x += dash_every)
        m_grid.append(QLineF(x, y, x + 3, y));
    const int gx = width() / 2 - 1;
    int gy = -2;
    for (int left = height(); left > 0; left -= dash_every, gy += dash_every)
        m_grid.append(QLineF(gx, gy, gx, gy + 3));
}

void gamepad_stick_c::resizeEvent(QResizeEvent *event)
{
    build_grid();
    QWidget::resizeEvent(event);
}

void gamepad_stick_c::showEvent(QShowEvent *event)
{
    build_grid();
    QWidget::showEvent(event);
}

gamepad_stick_c::disc gamepad_stick_c::geometry() const
{
    const int m = int(m_margin + 2);
    const QRect area = rect().adjusted(m, m, -m, -m);
    const int side = qMin(area.width(), area.height());
    QRect square(0, 0, side, side);
    square.moveCenter(area.center());
    return {QRectF(square).center(), side / 2, square};
}

QPointF gamepad_stick_c::handle_point() const
{
    const disc d = geometry();
    const double reach = d.radius - handle_radius;
    double x = qBound(-1.0, m_position.x() / full_deflection, 1.0);
    double y = qBound(-1.0, m_position.y() / full_deflection, 1.0);
    double length = std::sqrt(x * x + y * y);
    if (length > 1) {
        x /= length;
        y /= length;
        length = 1;
    }
    return d.centre + QPointF(x * reach * length, -y * reach * length);
}

void gamepad_stick_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const disc d = geometry();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawEllipse(d.centre, d.radius, d.radius);
    QLinearGradient rim(0, 0, 0, d.square.height());
    QColor faint = m_circle;
    faint.setAlphaF(0.1f);
    rim.setColorAt(0, faint);
    rim.setColorAt(1, m_circle);
    painter.setPen(QPen(QBrush(rim), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(d.centre, d.radius, d.radius);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(m_grid_color, 0.8));
    painter.drawLines(m_grid);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF p = handle_point();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_handle);
    painter.drawEllipse(p, handle_radius, handle_radius);
    painter.setPen(QPen(m_outline, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(p, handle_radius + 1, handle_radius + 1);
    if (m_name.isEmpty())
        return;
    painter.setPen(m_name_color);
    painter.setFont(font());
    painter.drawText(QRectF(p.x() - 12, p.y() - 12, 24, 24), Qt::AlignCenter, m_name);
}
