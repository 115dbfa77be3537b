#include "widgets/buttons/zorvik_fade_button.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>

zorvik_fade_button_c::zorvik_fade_button_c(QWidget *parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    init_layer(m_normal, QColor(255, 255, 255, 204), 1.0);
    init_layer(m_hover, QColor(255, 255, 255, 255), 0);
    init_layer(m_press, QColor(255, 255, 255, 255), 0);
}

void zorvik_fade_button_c::init_layer(layer &l, const QColor &colour, double opacity)
{
    l.colour = colour;
    l.opacity = opacity;
    l.animation = kit::make_animation(this);
    l.animation->setStartValue(0.0);
    l.animation->setEndValue(1.0);
    connect(l.animation, &QVariantAnimation::valueChanged, this,
            [this, &l](const QVariant &value) { kit::store(this, l.opacity, value.toDouble()); });
}

void zorvik_fade_button_c::rebuild(layer &l, const QPixmap &source, const QColor &colour)
{
    l.source = source;
    l.colour = colour;
    l.tinted = kit::tinted(l.source, l.colour);
    kit::repaint_now(this);
}

void zorvik_fade_button_c::set_hover_pixmap(const QPixmap &pixmap)
{
    rebuild(m_hover, pixmap, m_hover.colour);
}

void zorvik_fade_button_c::set_normal_pixmap(const QPixmap &pixmap)
{
    rebuild(m_normal, pixmap, m_normal.colour);
}

void zorvik_fade_button_c::set_press_pixmap(const QPixmap &pixmap)
{
    rebuild(m_press, pixmap, m_press.colour);
}

void zorvik_fade_button_c::set_hover_color(const QColor &colour)
{
    rebuild(m_hover, m_hover.source, colour);
}

void zorvik_fade_button_c::set_normal_color(const QColor &colour)
{
    rebuild(m_normal, m_normal.source, colour);
}

void zorvik_fade_button_c::set_press_color(const QColor &colour)
{
    rebuild(m_press, m_press.source, colour);
}

bool zorvik_fade_button_c::differ(const layer &a, const layer &b)
{
    return !a.tinted.isNull() && !b.tinted.isNull() && a.tinted.toImage() != b.tinted.toImage();
}

void zorvik_fade_button_c::fade(layer &l, QAbstractAnimation::Direction direction)
{
    l.animation->setDirection(direction);
    if (l.animation->state() != QAbstractAnimation::Running)
        l.animation->start(QAbstractAnimation::KeepWhenStopped);
}

void zorvik_fade_button_c::enterEvent(QEnterEvent *event)
{
    if (differ(m_normal, m_hover) && isEnabled()) {
        fade(m_normal, QAbstractAnimation::Backward);
        fade(m_hover, QAbstractAnimation::Forward);
    }
    QWidget::enterEvent(event);
}

void zorvik_fade_button_c::leaveEvent(QEvent *event)
{
    if (differ(m_hover, m_normal) && isEnabled()) {
        fade(m_normal, QAbstractAnimation::Forward);
        fade(m_hover, QAbstractAnimation::Backward);
    }
    QWidget::leaveEvent(event);
}

void zorvik_fade_button_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_normal.animation->state() == QAbstractAnimation::Running)
        fade(m_normal, QAbstractAnimation::Backward);
    if (differ(m_hover, m_press)) {
        fade(m_hover, QAbstractAnimation::Backward);
        fade(m_press, QAbstractAnimation::Forward);
    }
    QAbstractButton::mousePressEvent(event);
}

void zorvik_fade_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_normal.animation->state() == QAbstractAnimation::Running)
        fade(m_normal, QAbstractAnimation::Forward);
    if (testAttribute(Qt::WA_UnderMouse)) {
        if (!differ(m_press, m_hover))
            return QAbstractButton::mouseReleaseEvent(event);
        fade(m_hover, QAbstractAnimation::Forward);
    } else {
        if (!differ(m_press, m_normal))
            return QAbstractButton::mouseReleaseEvent(event);
        fade(m_normal, QAbstractAnimation::Forward);
    }
    fade(m_press, QAbstractAnimation::Backward);
    QAbstractButton::mouseReleaseEvent(event);
}

void zorvik_fade_button_c::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.save();
    if (m_normal.source.isNull() && m_hover.source.isNull() && m_press.source.isNull()) {
        painter.fillRect(rect(), m_normal.colour);
        painter.setPen(QColor(255, 0, 0, 255));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No Image"));
        painter.restore();
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const auto draw = [&](const QPixmap &image, double opacity) {
        painter.setOpacity(opacity);
        const QSize shown = kit::shown_size(image);
        // Centred exactly: at an odd difference of sizes the picture lies on half pixels.
        painter.drawPixmap(QPointF((width() - shown.width()) * 0.5, (height() - shown.height()) * 0.5), image);
    };
    if (isChecked()) {
        draw(m_press.tinted, 1.0);
    } else {
        for (const layer *l : {&m_normal, &m_hover, &m_press})
            if (l->opacity > 0 && !l->tinted.isNull())
                draw(l->tinted, l->opacity);
    }
    painter.restore();
}
