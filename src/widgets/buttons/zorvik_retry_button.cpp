#include "widgets/buttons/zorvik_retry_button.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>

zorvik_retry_button_c::zorvik_retry_button_c(QWidget *parent)
    : outlined_button_c(parent), m_rotate_animation(kit::make_animation(this, kit::spin_ms))
{
    m_normal_color = QColor(255, 255, 255, 60);
    m_press_color = QColor(255, 255, 255, 255);
    m_rotate_animation->setStartValue(0);
    m_rotate_animation->setEndValue(360);
    m_rotate_animation->setLoopCount(-1);
    connect(m_rotate_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(rotate_Animation_valueChanged(QVariant)));
}

zorvik_retry_button_c::~zorvik_retry_button_c()
{
    m_rotate_animation->deleteLater();
}

void zorvik_retry_button_c::set_disabled_icon_color(const QColor &colour)
{
    kit::store(this, m_disabled_icon_color, colour);
}

void zorvik_retry_button_c::set_spinning(bool on)
{
    if (on) {
        m_rotate_animation->start(QAbstractAnimation::KeepWhenStopped);
        return;
    }
    m_rotate_animation->stop();
    kit::store(this, m_angle, 0);
}

bool zorvik_retry_button_c::is_spinning() const
{
    return m_rotate_animation->state() == QAbstractAnimation::Running;
}

void zorvik_retry_button_c::rotate_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_angle, value.toInt());
}

QColor zorvik_retry_button_c::icon_color() const
{
    return isEnabled() ? m_hover_color : m_disabled_icon_color;
}

void zorvik_retry_button_c::draw_icon(QPainter &painter, const QImage &image, const QRect &target)
{
    if (isEnabled()) {
        painter.drawImage(target, image);
        return;
    }
    painter.save();
    QTransform turn;
    turn.translate(target.center().x() + 0.5, target.center().y() + 0.5);
    turn.rotate(m_angle);
    painter.setTransform(turn);
    const QSize shown = kit::shown_size(image);
    painter.drawImage(QPointF(-shown.width() / 2.0, -shown.height() / 2.0), image);
    painter.resetTransform();
    painter.restore();
}
