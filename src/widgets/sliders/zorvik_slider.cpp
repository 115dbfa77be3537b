#include "widgets/sliders/zorvik_slider.h"

#include "widgets/base/paint_kit.h"
#include "widgets/sliders/SliderHint.h"
#include "widgets/sliders/slider_math.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

zorvik_slider_c::zorvik_slider_c(QWidget *parent) : value_slider_c(parent, 0, 9900, 100)
{
    setObjectName(QStringLiteral("zorvik_slider"));
    setFixedHeight(thickness);
    connect(this, &zorvik_slider_c::currentValue, this, &zorvik_slider_c::setHintValue);
    connect(this, &zorvik_slider_c::handleHovered, m_hint, &SliderHint::fadeInAnimation);
    connect(this, &zorvik_slider_c::handleLeaved, m_hint, &SliderHint::fadeOutAnimation);
}

void zorvik_slider_c::set_upper_limit(bool on, double value)
{
    m_upper_on = on;
    m_upper = qBound(m_minimum, slider_math::to_hundredths(value), qMax(m_minimum, m_maximum));
    if (on && m_lower_on && m_lower > m_upper)
        m_lower = m_upper;
}

void zorvik_slider_c::set_lower_limit(bool on, double value)
{
    m_lower_on = on;
    m_lower = qBound(m_minimum, slider_math::to_hundredths(value), qMax(m_minimum, m_maximum));
    if (on && m_upper_on && m_upper < m_lower)
        m_upper = m_lower;
}

int zorvik_slider_c::value_under(const QPoint &point) const
{
    const int x = point.x();
    return snapped(QStyle::sliderValueFromPosition(m_minimum, m_maximum, x - inset, width() - 2 * inset, false));
}

QPoint zorvik_slider_c::handle_centre() const
{
    return {inset + QStyle::sliderPositionFromValue(m_minimum, m_maximum, m_value, width() - 2 * inset, false), inset};
}

void zorvik_slider_c::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && m_state == 2) {
        const int under = value_under(at);
        if (under != m_value)
            take_value(under);
    } else if (!on_handle(at)) {
        if (m_state != 0) {
            shrink_halo();
            handle_left();
        }
        m_state = 0;
    } else if (m_state == 0) {
        m_state = 1;
        Q_EMIT currentValue(value());
        grow_halo();
        Q_EMIT handleHovered();
    }
    kit::repaint_now(this);
}

void zorvik_slider_c::setHintValue(double x)
{
    const QString text = SliderHint::value_text(x);
    const int w = m_hint->width_for(text);
    const int left = inset +
                     QStyle::sliderPositionFromValue(m_minimum, m_maximum, slider_math::to_hundredths(x),
                                                     width() - 2 * inset, false) -
                     w / 2;
    m_hint->place(mapToGlobal(QPoint(left, 17 - hint_distance - m_hint->height())), text);
}

void zorvik_slider_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.2);
    const QPoint c = handle_centre();
    const int y = height() - inset;
    QLinearGradient fill = kit::widget_gradient(this, 0, 0, 1, 0);
    fill.setColorAt(0, m_start_color);
    fill.setColorAt(1, m_end_color);
    painter.setPen(QPen(QBrush(fill), 2));
    painter.drawLine(inset, y, c.x(), y);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.drawLine(c.x() + 1, y, width() - inset, y);
    paint_handle(painter, c, Qt::white);
}
