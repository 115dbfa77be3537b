#include "widgets/gamepad/gamepad_trigger_test_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

gamepad_trigger_test_panel_c::gamepad_trigger_test_panel_c(QWidget *parent) : QWidget(parent) {}

void gamepad_trigger_test_panel_c::set_trigger_value(int value)
{
    m_value = quint16(value);
    if (m_value >= m_max) {
        m_finished = true;
        // A receiver may delete the panel.
        const QPointer<gamepad_trigger_test_panel_c> alive(this);
        Q_EMIT boundary_process_finish();
        if (!alive)
            return;
    }
    if (isVisible())
        update();
}

double gamepad_trigger_test_panel_c::fill_fraction() const
{
    if (m_min >= m_max)
        return 0;
    const double v = m_finished ? m_max : m_value;
    return qBound(0.0, (v - m_min) / double(m_max - m_min), 1.0);
}

void gamepad_trigger_test_panel_c::paintEvent(QPaintEvent *)
{
    const int W = width();
    const int H = height();
    if (m_border_width == 0 || 2 * m_margin >= H)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double f = fill_fraction();
    const QRectF bar((W - m_border_width) * 0.5, m_margin, m_border_width, H - 2 * m_margin);
    painter.setPen(QPen(m_border, 3, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bar.adjusted(1.5, 1.5, -1.5, -1.5), 8.5, 8.5, Qt::AbsoluteSize);
    const QRectF inner = bar.adjusted(6, 6, -6, -6);
    if (inner.width() <= 0 || inner.height() <= 0 || f <= 0)
        return;
    const QRectF F(inner.left(), inner.bottom() - inner.height() * f, inner.width(), inner.height() * f);
    QLinearGradient ramp(F.bottomLeft(), F.topLeft());
    ramp.setColorAt(0, m_range_start);
    ramp.setColorAt(1, m_range_end);
    const double k = qBound(0.0, qMin(F.width(), F.height()) / 2, 8.0);
    QPainterPath outline;
    outline.moveTo(F.left(), F.top());
    outline.lineTo(F.right(), F.top());
    outline.lineTo(F.right(), F.bottom() - k);
    outline.quadTo(F.right(), F.bottom(), F.right() - k, F.bottom());
    outline.lineTo(F.left() + k, F.bottom());
    outline.quadTo(F.left(), F.bottom(), F.left(), F.bottom() - k);
    outline.closeSubpath();
    painter.fillPath(outline, ramp);
}
