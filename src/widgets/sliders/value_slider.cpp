#include "widgets/sliders/value_slider.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/sliders/SliderHint.h"
#include "widgets/sliders/slider_math.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

namespace {
constexpr int hover_halo = 24;
constexpr int hint_font_px = 14;
}

value_slider_c::value_slider_c(QWidget *parent, int minimum, int maximum, int value)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_value(value), m_hint(new SliderHint(this)),
      m_halo_animation(kit::make_animation(this))
{
    setMouseTracking(true);
    QFont hint_font = font();
    hint_font.setPixelSize(hint_font_px);
    m_hint->setFont(hint_font);
    m_hint->fade_out_with_window_of(this);
    connect(m_halo_animation, &QVariantAnimation::valueChanged, this, &value_slider_c::animationValueChanged);
}

value_slider_c::~value_slider_c()
{
    m_halo_animation->deleteLater();
}

void value_slider_c::setMinimum(double value)
{
    m_minimum = slider_math::to_hundredths(value);
}
void value_slider_c::setMaximum(double value)
{
    m_maximum = slider_math::to_hundredths(value);
}
void value_slider_c::setStep(double value)
{
    m_step = slider_math::to_hundredths(value);
}

void value_slider_c::set_show_hint(bool on)
{
    m_show_hint = on;
    m_hint->set_show(on);
}

int value_slider_c::snapped(int hundredths) const
{
    const int value = slider_math::snap(hundredths, lower_bound(), m_step);
    return qMax(lower_bound(), qMin(value, upper_bound()));
}

void value_slider_c::setValue(double value)
{
    const int hundredths = snapped(slider_math::to_hundredths(value));
    if (hundredths != m_value)
        kit::store(this, m_value, hundredths);
}

void value_slider_c::grow_halo()
{
    // Fixed ends: a move over the handle while it grows lets it grow on.
    kit::run_fixed(m_halo_animation, rest_halo, hover_halo);
}
void value_slider_c::shrink_halo()
{
    run_value_animation(m_halo_animation, m_halo, rest_halo);
}

void value_slider_c::animationValueChanged(const QVariant &value)
{
    kit::store(this, m_halo, value.toInt());
}

void value_slider_c::paint_handle(QPainter &painter, QPointF centre, const QColor &colour) const
{
    kit::paint_slider_handle(painter, centre, m_state == 1, m_halo, colour);
}

bool value_slider_c::on_handle(const QPoint &point) const
{
    QRect square(0, 0, rest_halo, rest_halo);
    square.moveCenter(handle_centre());
    return square.contains(point);
}

void value_slider_c::take_value(int hundredths)
{
    m_value = hundredths;
    Q_EMIT currentValue(value());
}

void value_slider_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (on_handle(at)) {
        m_state = 2;
    } else {
        const int under = value_under(at);
        if (under == m_value)
            return;
        m_state = 2;
        take_value(under);
        grow_halo();
        handle_entered();
    }
    kit::repaint_now(this);
}

void value_slider_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool dragging = m_state == 2;
    if (dragging) {
        // A receiver may delete the slider.
        const QPointer<value_slider_c> alive(this);
        Q_EMIT valueChanged(value());
        if (!alive)
            return;
    }
    if (on_handle(event->position().toPoint())) {
        m_state = 1;
        grow_halo();
    } else {
        if (dragging)
            handle_left();
        m_state = 0;
    }
    kit::repaint_now(this);
}

void value_slider_c::wheelEvent(QWheelEvent *event)
{
    // The wheel never changes the value; it only lets the handle go.
    if (m_state != 0 && m_hint->isVisible()) {
        shrink_halo();
        handle_left();
    }
    QWidget::wheelEvent(event);
}
