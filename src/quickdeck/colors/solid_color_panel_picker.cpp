// The solid colour panel's picker: the saturation and value canvas, the hue and brightness bars
// and their handles, dragged, hovered and animated.
#include "quickdeck/colors/solid_color_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int canvas_margin = 10;
constexpr int bar_margin = 10;
constexpr int handle_ms = 200;
constexpr double outline_normal = 2, outline_hover = 3;
constexpr double canvas_radius_normal = 7, canvas_radius_pressed = 11;
} // namespace

QRectF solid_color_panel_c::canvas_inner() const
{
    return QRectF(wg_canvas->rect()).adjusted(canvas_margin, canvas_margin, -canvas_margin, -canvas_margin);
}

QRectF solid_color_panel_c::track(QWidget *bar) const
{
    return {double(bar_margin), bar->height() / 4.0, double(bar->width() - 2 * bar_margin), bar->height() / 2.0};
}

QWidget *solid_color_panel_c::widget_of(control which) const
{
    return which == control::canvas ? wg_canvas : which == control::hue ? wg_hue_slider : wg_brightness_slider;
}

solid_color_panel_c::handle_state &solid_color_panel_c::state_of(control which)
{
    return which == control::canvas ? m_canvas : which == control::hue ? m_hue_handle : m_brightness_handle;
}

QRectF solid_color_panel_c::handle_rect(control which) const
{
    QPointF centre;
    double radius = 0;
    if (which == control::canvas) {
        const QRectF inner = canvas_inner();
        centre = {canvas_margin + inner.width() * m_saturation, canvas_margin + inner.height() * (1 - m_value)};
        radius = m_canvas.radius;
    } else {
        QWidget *bar = widget_of(which);
        const QRectF t = track(bar);
        const double x =
            which == control::hue ? bar_margin + t.width() * m_hue : bar_margin + m_brightness * (t.width() / 255.0);
        centre = {x, bar->height() / 2.0};
        radius = which == control::hue ? m_hue_handle.radius : m_brightness_handle.radius;
    }
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

void solid_color_panel_c::pick(control which, const QPointF &at)
{
    if (which == control::canvas) {
        const QRectF inner = canvas_inner();
        auto fraction = [](double offset, double span) {
            const double clipped = qMin(span, offset);
            return clipped < 1 || span <= 0 ? 0.0 : qBound(0.0, clipped / span, 1.0);
        };
        m_saturation = fraction(at.x() - canvas_margin, inner.width());
        m_value = 1 - fraction(at.y() - canvas_margin, inner.height());
    } else {
        const QRectF t = track(widget_of(which));
        const double x = qBound(t.left(), at.x(), t.right());
        const double along = t.width() > 0 ? (x - bar_margin) / t.width() : 0;
        if (which == control::brightness) {
            m_brightness = int(along * 255);
            wg_brightness_slider->update();
            emit_color();
            return;
        }
        m_hue = int(along * 360) / 360.0;
    }
    m_current = QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value)).toRgb();
    show_rgb_entries();
    repaint_controls();
    emit_color();
}

void solid_color_panel_c::animate_handle(control which, double handle_state::*member, double from, double to)
{
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(handle_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QWidget *target = widget_of(which);
    handle_state &state = state_of(which);
    connect(animation, &QVariantAnimation::valueChanged, this, [&state, member, target](const QVariant &value) {
        state.*member = value.toDouble();
        target->update();
    });
    state.*member = from;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool solid_color_panel_c::handle_event(control which, QEvent *event)
{
    handle_state &state = state_of(which);
    QWidget *target = widget_of(which);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        state.dragging = true;
        pick(which, mouse->position());
        if (which == control::canvas) {
            animate_handle(which, &handle_state::outline, outline_hover, outline_normal);
            animate_handle(which, &handle_state::radius, canvas_radius_normal, canvas_radius_pressed);
        } else if (state.hovered) {
            animate_handle(which, &handle_state::outline, outline_hover, outline_normal);
        }
        state.hovered = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        state.dragging = false;
        if (state.hovered && target->rect().contains(mouse->position().toPoint())) {
            animate_handle(which, &handle_state::outline, outline_normal, outline_hover);
            if (which == control::canvas)
                animate_handle(which, &handle_state::radius, canvas_radius_pressed, canvas_radius_normal);
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (state.dragging) {
            pick(which, mouse->position());
            return true;
        }
        const bool inside = handle_rect(which).contains(mouse->position());
        if (inside && !state.hovered) {
            state.hovered = true;
            animate_handle(which, &handle_state::outline, outline_normal, outline_hover);
        } else if (!inside && state.hovered) {
            state.hovered = false;
            animate_handle(which, &handle_state::outline, outline_hover, outline_normal);
        }
        return false;
    }
    case QEvent::Paint:
        if (which == control::canvas)
            paint_canvas();
        else
            paint_bar(which);
        return true;
    default:
        return false;
    }
}

void solid_color_panel_c::paint_canvas()
{
    QPainter painter(wg_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = canvas_inner();
    QLinearGradient colours(QPointF(canvas_margin, inner.height()), QPointF(inner.width(), inner.height() / 2));
    colours.setColorAt(0, QColor::fromHsvF(float(m_hue), 0, 1));
    colours.setColorAt(1, QColor::fromHsvF(float(m_hue), 1, 1));
    painter.fillRect(wg_canvas->rect(), colours);
    QLinearGradient shade(QPointF(inner.width() / 2, inner.height()), QPointF(inner.width() / 2, canvas_margin));
    shade.setColorAt(0, QColor(0, 0, 0, 255));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(wg_canvas->rect(), shade);
    const QRectF handle = handle_rect(control::canvas);
    painter.setPen(QPen(Qt::white, m_canvas.outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(handle);
}

void solid_color_panel_c::paint_bar(control which)
{
    QWidget *bar = widget_of(which);
    QPainter painter(bar);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(2, bar->height() / 4.0, bar->width() - 4, bar->height() / 2.0);
    QLinearGradient fill(QPointF(bar_margin, shape.height() / 2), QPointF(shape.width() - bar_margin, shape.height()));
    if (which == control::hue) {
        for (int i = 0; i < 360; ++i)
            fill.setColorAt(i / 360.0, QColor::fromHsv(i, 255, 255));
    } else {
        fill.setColorAt(0, Qt::black);
        fill.setColorAt(1, QColor::fromHsvF(float(m_hue), 1, 1));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    const handle_state &state = which == control::hue ? m_hue_handle : m_brightness_handle;
    painter.setPen(QPen(Qt::white, state.outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(handle_rect(which));
}
