#include "widgets/gamepad/gamepad_stick_test_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

namespace {
constexpr double full_deflection = 32767.0;
constexpr double hub_radius = 3;
const QColor pointer_grey{0xDB, 0xDB, 0xDB};
}

gamepad_stick_test_panel_c::gamepad_stick_test_panel_c(QWidget *parent) : QWidget(parent) {}

void gamepad_stick_test_panel_c::process_point(double x, double y)
{
    if (m_sweep.process_point(x, y))
        Q_EMIT boundary_process_finish();
}

void gamepad_stick_test_panel_c::set_stick_position(const QPoint &position)
{
    // A receiver of the finished sweep may delete the panel.
    const QPointer<gamepad_stick_test_panel_c> alive(this);
    process_point(position.x(), position.y());
    if (!alive)
        return;
    if (QPointF(position) != m_position)
        kit::store_update(this, m_position, QPointF(position));
}

void gamepad_stick_test_panel_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = m_margin + 2;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const double side = qMin(area.height() - 10, area.width() - 10);
    if (side <= 0)
        return;
    QRectF square(0, 0, side, side);
    square.moveCenter(area.center());
    const QPointF c = square.center();
    const double r = side / 2;
    QPainterPath rim;
    rim.addEllipse(c, r, r);
    QPainterPath hub;
    hub.addEllipse(c, hub_radius, hub_radius);

    painter.setPen(Qt::NoPen);
    if (m_background_visible)
        painter.fillPath(rim, m_background);
    for (int g = 0; g < stick_sweep_c::octants; ++g) {
        if (!m_sweep.octant_complete(g))
            continue;
        QPainterPath pie(c);
        pie.arcTo(square, 90 - 45 * g, -45);
        pie.closeSubpath();
        painter.fillPath(pie.subtracted(hub), m_sector);
    }
    painter.save();
    painter.setClipPath(rim.subtracted(hub));
    painter.setPen(QPen(m_sector_line, 1, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < 8; ++k) {
        const double theta = (45 * k - 90) * M_PI / 180;
        painter.drawLine(c, c + r * QPointF(std::cos(theta), std::sin(theta)));
    }
    painter.restore();
    painter.setPen(QPen(m_circle, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, r, r);

    double sx = qBound(-1.0, m_position.x() / full_deflection, 1.0);
    double sy = qBound(-1.0, m_position.y() / full_deflection, 1.0);
    const double length = std::sqrt(sx * sx + sy * sy);
    if (length > 1) {
        sx /= length;
        sy /= length;
    }
    const QPointF p = c + QPointF(sx * r, -sy * r);
    const QPointF to_p = p - c;
    const double distance = std::hypot(to_p.x(), to_p.y());
    if (distance > 15) {
        const QPointF u = to_p / distance;
        painter.save();
        painter.setPen(QPen(pointer_grey, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(c + 5 * u, p - 10 * u);
        painter.restore();
    }
    painter.setPen(QPen(pointer_grey, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawEllipse(c, 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_handle);
    painter.drawEllipse(p, 10, 10);
    if (m_outline_visible) {
        painter.setPen(QPen(m_outline, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(p, 10, 10);
    }
    if (!m_name.isEmpty()) {
        painter.setPen(m_name_color);
        painter.setFont(font());
        painter.drawText(QRectF(p.x() - 10, p.y() - 10, 20, 20), Qt::AlignCenter, m_name);
    }
}
