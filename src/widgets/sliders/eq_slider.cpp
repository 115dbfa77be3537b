#include "widgets/sliders/eq_slider.h"

#include "widgets/base/paint_kit.h"
#include "widgets/sliders/SliderHint.h"
#include "widgets/sliders/slider_math.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

const QColor remainder_grey{0x40, 0x40, 0x40};

// Added in this order; the gradient orders them by position, which keeps the equaliser's own look.
constexpr std::pair<double, QRgb> ramp[] = {
    {0, 0x7538FF},       {0.08058, 0x7638FE}, {0.04221, 0x7938FB}, {0.02948, 0x7E39F7},
    {0.02316, 0x8539F1}, {0.01942, 0x8D3AEB}, {0.01696, 0x963AE3}, {0.01522, 0xA13BDA},
    {0.01395, 0xAB3CD1}, {0.01229, 0xB73DC7}, {0.01221, 0xC33EBD}, {0.0116, 0xCE3EB3},
    {0.0111, 0xDA3FAA},  {0.01067, 0xE540A0}, {0.01031, 0xF04197}, {1, 0xFA428F},
};

}

eq_slider_c::eq_slider_c(QWidget *parent) : value_slider_c(parent, -9900, 9900, 0)
{
    setObjectName(QStringLiteral("eq_slider"));
    m_hint_links = {connect(this, &eq_slider_c::currentValue, this, &eq_slider_c::setHintValue),
                    connect(this, &eq_slider_c::handleHovered, m_hint, &SliderHint::fadeInAnimation),
                    connect(this, &eq_slider_c::handleLeaved, m_hint, &SliderHint::fadeOutAnimation)};
    apply_size_rule();
}

QGradientStops eq_slider_c::gradient_stops() const
{
    QLinearGradient gradient;
    for (const auto &[position, colour] : ramp)
        gradient.setColorAt(position, QColor::fromRgb(colour));
    return gradient.stops();
}

void eq_slider_c::set_start_value(double value)
{
    const int hundredths = snapped(slider_math::to_hundredths(value));
    if (hundredths != m_start)
        kit::store(this, m_start, hundredths);
}

void eq_slider_c::set_show_hint(bool on)
{
    if (on)
        m_any_location = false;
    value_slider_c::set_show_hint(on);
}

void eq_slider_c::handle_entered()
{
    Q_EMIT handleHovered();
    Q_EMIT hintHovered();
}

void eq_slider_c::handle_left()
{
    Q_EMIT handleLeaved();
    Q_EMIT hintLeaved();
}

void eq_slider_c::set_show_hint_any_location(bool on)
{
    m_any_location = on;
    if (on) {
        m_show_hint = false;
        for (const auto &link : m_hint_links)
            disconnect(link);
        m_hint_links = {connect(this, &eq_slider_c::hintValue, this, &eq_slider_c::setHintValue),
                        connect(this, &eq_slider_c::hintHovered, m_hint, &SliderHint::fadeInAnimation),
                        connect(this, &eq_slider_c::hintLeaved, m_hint, &SliderHint::fadeOutAnimation)};
    }
    m_hint->set_show(on);
}

void eq_slider_c::set_show_dot_line(bool on)
{
    kit::store(this, m_dot_line, on);
}
void eq_slider_c::set_show_handle(bool on)
{
    kit::store(this, m_show_handle, on);
}
void eq_slider_c::set_upside_down_value(bool on)
{
    kit::store(this, m_upside_down_value, on);
}
void eq_slider_c::set_upside_down_hint(bool on)
{
    kit::store(this, m_upside_down_hint, on);
}

void eq_slider_c::apply_size_rule()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_vertical)
        setFixedWidth(thickness);
    else
        setFixedHeight(thickness);
}

void eq_slider_c::set_vertical(bool on)
{
    m_vertical = on;
    apply_size_rule();
    kit::repaint_now(this);
}

void eq_slider_c::resizeEvent(QResizeEvent *event)
{
    if ((m_vertical && width() != thickness) || (!m_vertical && height() != thickness))
        apply_size_rule();
    QWidget::resizeEvent(event);
}

int eq_slider_c::axis_length() const
{
    return (m_vertical ? height() : width()) - 2 * inset;
}

int eq_slider_c::position_of(int hundredths) const
{
    return QStyle::sliderPositionFromValue(m_minimum, m_maximum, hundredths, axis_length(), m_upside_down_value);
}

QPoint eq_slider_c::handle_centre() const
{
    const int along = inset + position_of(m_value);
    return m_vertical ? QPoint(inset, along) : QPoint(along, inset);
}

int eq_slider_c::value_under(const QPoint &point) const
{
    const int along = (m_vertical ? point.y() : point.x()) - inset;
    const int raw = QStyle::sliderValueFromPosition(m_minimum, m_maximum, along, axis_length(), m_upside_down_value);
    return snapped(raw);
}

void eq_slider_c::take_value(int hundredths)
{
    value_slider_c::take_value(hundredths);
    Q_EMIT hintValue(value());
}

void eq_slider_c::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int under = value_under(at);
    if ((event->buttons() & Qt::LeftButton) && m_state == 2) {
        if (under != m_value) {
            take_value(under);
            grow_halo();
            Q_EMIT hintHovered();
        }
    } else if (on_handle(at)) {
        if (m_state != 0) {
            grow_halo();
            Q_EMIT hintValue(under / 100.0);
        } else {
            m_state = 1;
            Q_EMIT currentValue(value());
            Q_EMIT hintValue(value());
            grow_halo();
            Q_EMIT handleHovered();
        }
        Q_EMIT hintHovered();
    } else if (rect().contains(at) && m_any_location) {
        grow_halo();
        Q_EMIT hintValue(under / 100.0);
        Q_EMIT hintHovered();
    } else {
        if (m_state != 0) {
            shrink_halo();
            handle_left();
        }
        m_state = 0;
    }
    kit::repaint_now(this);
}

void eq_slider_c::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !on_handle(event->position().toPoint()))
        return;
    m_state = 2;
    take_value(m_start);
    grow_halo();
    handle_entered();
    kit::repaint_now(this);
}

void eq_slider_c::leaveEvent(QEvent *)
{
    shrink_halo();
    handle_left();
    kit::repaint_now(this);
}

void eq_slider_c::setHintValue(double x)
{
    const QString text = SliderHint::value_text(x);
    const int w = m_hint->width_for(text);
    const int h = m_hint->height();
    const int along = (m_any_location ? 2 * inset : inset) + position_of(slider_math::to_hundredths(x)) - w / 2;
    const int across = m_upside_down_hint ? (m_vertical ? h - 5 : h - 11) : 17 - hint_distance - h;
    m_hint->place(mapToGlobal(m_vertical ? QPoint(across, along) : QPoint(along, across)), text);
}

void eq_slider_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QPoint C = handle_centre();
    const int S = 13 + position_of(m_start);
    const int w = width();
    const int h = height();
    // A point on the track at a coordinate along the axis.
    const auto at = [&](int along) { return m_vertical ? QPointF(w - inset, along) : QPointF(along, h - inset); };
    const int first_end = m_vertical ? h - inset : inset;
    const int far_end = m_vertical ? inset : w - inset;
    const int c = m_vertical ? C.y() : C.x();

    QLinearGradient ramp_brush = kit::widget_gradient(this, 0, 1, 1, 0);
    ramp_brush.setStops(gradient_stops());
    painter.setPen(QPen(enabled ? QBrush(ramp_brush) : QBrush(m_disabled_color), 2));
    painter.drawLine(at(m_start_middle ? S : first_end), at(c));

    painter.setPen(QPen(enabled ? remainder_grey : m_disabled_color, 2));
    if (!m_start_middle) {
        if (m_vertical ? c >= 13 : c < w - inset)
            painter.drawLine(at(c), at(far_end));
    } else {
        // Which end lies beyond the handle, seen from the start value.
        const bool towards_larger = (m_value > m_start) != m_upside_down_value;
        const bool at_start = m_value == m_start;
        const int small_end = inset;
        const int large_end = m_vertical ? h - inset : w - inset;
        if (at_start) {
            painter.drawLine(at(small_end), at(large_end));
        } else {
            painter.drawLine(at(S), at(towards_larger ? small_end : large_end));
            const int handle_end = towards_larger ? large_end : small_end;
            if (towards_larger ? c < handle_end : c >= handle_end + 1)
                painter.drawLine(at(c), at(handle_end));
        }
    }
    if (m_dot_line) {
        painter.setPen(QPen(remainder_grey, 1, Qt::DashLine));
        if (m_vertical)
            painter.drawLine(0, S, w, S);
        else
            painter.drawLine(S, 0, S, h);
    }
    if (!m_show_handle)
        return;
    paint_handle(painter, C, enabled ? m_handle_color : m_disabled_color);
}
