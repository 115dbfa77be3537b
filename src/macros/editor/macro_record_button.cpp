#include "macros/editor/macro_record_button.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

namespace {

const QColor record_color(248, 59, 120, 255);
const QColor bright_ring(255, 255, 255, 204);
const QColor idle_ring(255, 255, 255, 137);
const QPointF symbol_centre(28, 20);

/// Stops the animation, then runs it between two values.
void run(QVariantAnimation *animation, const QVariant &from, const QVariant &to)
{
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
}

}

QVariantAnimation *macro_record_button_c::value_animation(int ms, const std::function<void(const QVariant &)> &store)
{
    auto *animation = new QVariantAnimation;
    animation->setDuration(ms);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, store](const QVariant &value) {
        store(value);
        repaint_now();
    });
    return animation;
}

macro_record_button_c::macro_record_button_c(QWidget *parent) : QPushButton(parent)
{
    border_anim = value_animation(200, [this](const QVariant &v) { border_color = v.value<QColor>(); });
    press_anim = value_animation(200, [this](const QVariant &v) { press_alpha = v.toInt(); });
    dot_anim = value_animation(200, [this](const QVariant &v) { dot_color = v.value<QColor>(); });
    ring_radius_anim = value_animation(200, [this](const QVariant &v) { ring_radius = v.toDouble(); });
    ring_color_anim = value_animation(200, [this](const QVariant &v) { ring_color = v.value<QColor>(); });
    pulse_grow_anim = value_animation(500, [this](const QVariant &v) { pulse_radius = v.toDouble(); });
    pulse_grow_anim->setStartValue(6.5);
    pulse_grow_anim->setEndValue(10.5);
    pulse_fade_in_anim = value_animation(500, [this](const QVariant &v) { pulse_color = v.value<QColor>(); });
    pulse_fade_in_anim->setStartValue(QColor(255, 255, 255, 0));
    pulse_fade_in_anim->setEndValue(QColor(255, 255, 255, 61));
    pulse_pause = new QPauseAnimation(300);
    pulse_fade_out_anim = value_animation(300, [this](const QVariant &v) { pulse_color = v.value<QColor>(); });
    pulse_fade_out_anim->setStartValue(QColor(255, 255, 255, 61));
    pulse_fade_out_anim->setEndValue(QColor(255, 255, 255, 0));
    pulse_grow_group = new QParallelAnimationGroup;
    pulse_grow_group->addAnimation(pulse_grow_anim);
    pulse_grow_group->addAnimation(pulse_fade_in_anim);
    pulse_loop = new QSequentialAnimationGroup;
    pulse_loop->addAnimation(pulse_grow_group);
    pulse_loop->addAnimation(pulse_pause);
    pulse_loop->addAnimation(pulse_fade_out_anim);
    pulse_loop->setLoopCount(-1);
}

macro_record_button_c::~macro_record_button_c()
{
    // The groups own the pulse's animations.
    delete pulse_loop;
    for (QVariantAnimation *a : {border_anim, press_anim, dot_anim, ring_radius_anim, ring_color_anim})
        delete a;
}

void macro_record_button_c::repaint_now()
{
    if (isVisible())
        repaint();
}

void macro_record_button_c::start_recording_animation()
{
    recording = true;
    run(ring_radius_anim, ring_radius, 6.5);
    ring_color_anim->stop();
    pulse_loop->start();
    repaint_now();
}

void macro_record_button_c::stop_recording_animation()
{
    recording = false;
    pulse_loop->stop();
    pulse_grow_group->stop();
    repaint_now();
}

void macro_record_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled()) {
        run(border_anim, normal_border_color, hover_border_color);
        if (recording) {
            pulse_loop->stop();
            run(ring_radius_anim, ring_radius, 7.5);
            run(ring_color_anim, ring_color, bright_ring);
            pulse_fade_out_anim->start();
        } else {
            run(dot_anim, dot_color, record_color);
            run(ring_radius_anim, ring_radius, 7.5);
            run(ring_color_anim, ring_color, bright_ring);
        }
    }
    QPushButton::enterEvent(event);
}

void macro_record_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled()) {
        run(border_anim, hover_border_color, normal_border_color);
        if (recording) {
            run(ring_radius_anim, ring_radius, 6.5);
            run(ring_color_anim, ring_color, record_color);
            pulse_loop->start();
        } else {
            run(dot_anim, dot_color, QColor(255, 255, 255, 255));
            run(ring_radius_anim, ring_radius, 6.5);
            run(ring_color_anim, ring_color, idle_ring);
        }
    }
    QPushButton::leaveEvent(event);
}

void macro_record_button_c::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled()) {
        run(press_anim, 0, 25);
        // The symbol follows the click at once, before the editor answers it.
        recording = !recording;
    }
    QPushButton::mousePressEvent(event);
}

void macro_record_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (isEnabled())
        run(press_anim, 25, 0);
    QPushButton::mouseReleaseEvent(event);
}

void macro_record_button_c::resizeEvent(QResizeEvent *event)
{
    border_color = normal_border_color;
    QPushButton::resizeEvent(event);
}

void macro_record_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QColor outline = border_color;
    if (!isEnabled()) {
        outline = disabled_color;
        outline.setAlpha(disabled_alpha);
    }
    painter.setPen(QPen(outline, 1.0, Qt::SolidLine));
    if (isEnabled()) {
        QColor fill = fill_color;
        fill.setAlpha(press_alpha);
        painter.setBrush(fill);
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    const QRectF pill(1, 1, width() - 2, height() - 2);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

    if (!recording) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot_color);
        painter.drawEllipse(symbol_centre, 2.5, 2.5);
    } else {
        painter.fillRect(QRectF(symbol_centre.x() - 2.5, symbol_centre.y() - 2.5, 5, 5), record_color);
        painter.setPen(QPen(pulse_color, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(symbol_centre, pulse_radius, pulse_radius);
    }
    painter.setPen(QPen(ring_color, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(symbol_centre, ring_radius, ring_radius);

    QColor caption = text_color;
    caption.setAlpha(text_alpha);
    if (!isEnabled()) {
        caption = disabled_color;
        caption.setAlpha(disabled_alpha);
    }
    painter.setPen(caption);
    painter.setFont(font());
    painter.drawText(QRect(46, 0, width() - 46 - 24, height()), Qt::AlignCenter, text());
}
