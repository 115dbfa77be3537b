#include "widgets/sliders/solid_color_slider.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace {
constexpr double span_start = 14;
constexpr double bar_inset = 6;
constexpr double bar_height = 12;
}

solid_color_slider_c::solid_color_slider_c(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void solid_color_slider_c::set_picker_color(const QColor &colour)
{
    kit::store(this, m_picker_color, colour);
}
void solid_color_slider_c::set_slider_color(const QColor &colour)
{
    kit::store(this, m_slider_color, colour);
}
void solid_color_slider_c::set_value(double value)
{
    kit::store(this, m_value, value);
}
void solid_color_slider_c::set_max_value(double value)
{
    kit::store(this, m_max, value);
}
void solid_color_slider_c::set_min_value(double value)
{
    kit::store(this, m_min, value);
}

void solid_color_slider_c::value_from_x(double x)
{
    const double length = span();
    if (length <= 0)
        return;
    const double along = qBound(span_start, x, span_start + length) - span_start;
    // The range starts at MinValue, so a slider of 10 ... 20 reports 10 at its left end.
    m_value = qMin(m_min, m_max) + along / length * std::abs(m_max - m_min);
    Q_EMIT slider_value_changing(m_value);
    update();
}

QRectF solid_color_slider_c::picker_rect() const
{
    const double low = qMin(m_min, m_max);
    const double range = std::abs(m_max - m_min);
    const double v = qBound(low, m_value, qMax(m_min, m_max)) - low;
    const double x = range > 0 ? span_start + span() / range * v - m_radius : span_start - m_radius;
    return {x, (height() - 2 * m_radius) / 2, 2 * m_radius, 2 * m_radius};
}

void solid_color_slider_c::animate_ring_width(double from, double to)
{
    auto *animation = kit::make_animation(this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { kit::store(this, m_ring_width, value.toDouble()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void solid_color_slider_c::update_picker_hover(const QPointF &at)
{
    const bool inside = picker_rect().contains(at);
    if (inside == m_hovered)
        return;
    m_hovered = inside;
    if (inside)
        animate_ring_width(2, 3);
    else
        animate_ring_width(3, 2);
}

void solid_color_slider_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        value_from_x(event->position().x());
        if (m_hovered)
            animate_ring_width(3, 2);
        m_hovered = true;
    }
    QWidget::mousePressEvent(event);
}

void solid_color_slider_c::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        value_from_x(event->position().x());
    else
        update_picker_hover(event->position());
    QWidget::mouseMoveEvent(event);
}

void solid_color_slider_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        // A receiver may delete the slider.
        const QPointer<solid_color_slider_c> alive(this);
        Q_EMIT slider_value_changed(m_value);
        if (!alive)
            return;
        if (m_hovered && rect().contains(event->position().toPoint()))
            animate_ring_width(2, 3);
    }
    QWidget::mouseReleaseEvent(event);
}

void solid_color_slider_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int a = isEnabled() ? 255 : 64;
    // The bar's top is a whole pixel: an odd height leaves the spare row below it.
    const int bar_top = (height() - int(bar_height)) / 2;
    const QRectF bar(bar_inset, bar_top, width() - 2 * bar_inset, bar_height);
    QLinearGradient ramp(QPointF(10, 6), QPointF(bar.width() - 10, 12));
    ramp.setColorAt(0, QColor(0, 0, 0, a));
    ramp.setColorAt(1, kit::with_alpha(m_slider_color, a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ramp);
    painter.drawRoundedRect(bar, bar_height / 2, bar_height / 2);
    painter.setPen(QPen(kit::with_alpha(m_picker_color, a), m_ring_width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(picker_rect());
    painter.restore();
}
