#include "widgets/toggles/zorvik_radio_button.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>

zorvik_radio_button_c::zorvik_radio_button_c(QWidget *parent)
    : QRadioButton(parent), m_hover_animation(kit::make_animation(this)), m_check_animation(kit::make_animation(this))
{
    connect(m_hover_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(hover_Animation_valueChanged(QVariant)));
    connect(m_check_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(press_Animation_valueChanged(QVariant)));
    connect(this, &QAbstractButton::toggled, this, &zorvik_radio_button_c::radio_button_toggled);
    m_text_color.setAlpha(resting_text_alpha);
}

zorvik_radio_button_c::~zorvik_radio_button_c()
{
    m_hover_animation->deleteLater();
    m_check_animation->deleteLater();
}

void zorvik_radio_button_c::apply_state_alphas()
{
    const bool on = isChecked();
    m_indicator_color.setAlpha(on ? 255 : 0);
    m_checked_color.setAlpha(on ? 255 : 0);
    m_unchecked_color.setAlpha(on ? 0 : 255);
}

void zorvik_radio_button_c::set_disabled_color(const QColor &colour)
{
    kit::store(this, m_disabled_color, colour);
}

void zorvik_radio_button_c::set_checked_color(const QColor &colour)
{
    m_checked_color = colour;
    apply_state_alphas();
    kit::repaint_now(this);
}

void zorvik_radio_button_c::set_unchecked_color(const QColor &colour)
{
    m_unchecked_color = colour;
    apply_state_alphas();
    kit::repaint_now(this);
}

void zorvik_radio_button_c::set_indicator_color(const QColor &colour)
{
    kit::store(this, m_indicator_color, colour);
}
void zorvik_radio_button_c::set_text_color(const QColor &colour)
{
    kit::store(this, m_text_color, colour);
}
void zorvik_radio_button_c::set_length(int length)
{
    kit::store(this, m_ring_radius, length / 2);
}

void zorvik_radio_button_c::set_style(int style)
{
    m_style = style == 1 ? 1 : 0;
    kit::store(this, m_centre, m_style == 1 ? m_right_position : m_left_position);
}

void zorvik_radio_button_c::hover_Animation_valueChanged(const QVariant &value)
{
    m_text_color.setAlpha(value.toInt());
    m_unchecked_color.setAlpha(value.toInt());
    kit::repaint_now(this);
}

void zorvik_radio_button_c::press_Animation_valueChanged(const QVariant &value)
{
    m_checked_color.setAlpha(value.toInt());
    m_indicator_color.setAlpha(value.toInt());
    kit::repaint_now(this);
}

void zorvik_radio_button_c::radio_button_toggled(bool checked)
{
    if (checked) {
        kit::run_fixed(m_check_animation, 0, 255);
    } else {
        kit::run_fixed(m_check_animation, 255, 0);
        kit::run_fixed(m_hover_animation, 255, resting_text_alpha);
    }
    kit::repaint_now(this);
}

void zorvik_radio_button_c::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    if (!isChecked() && isEnabled())
        kit::run_fixed(m_hover_animation, resting_text_alpha, 255);
    QWidget::enterEvent(event);
}

void zorvik_radio_button_c::leaveEvent(QEvent *event)
{
    m_hovered = false;
    if (!isChecked() && isEnabled())
        kit::run_fixed(m_hover_animation, 255, resting_text_alpha);
    QWidget::leaveEvent(event);
}

void zorvik_radio_button_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && !isChecked()) {
        setChecked(true);
        kit::run_fixed(m_check_animation, 0, 255);
    }
    QAbstractButton::mousePressEvent(event);
}

void zorvik_radio_button_c::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    m_right_position = QPointF(w - h / 2, h / 2);
    m_left_position = QPointF(w - (w - h / 2), h / 2);
    m_centre = m_style == 1 ? m_right_position : m_left_position;
    m_ring_radius = h / 3;
    m_dot_radius = m_ring_radius / 2;
    apply_state_alphas();
    kit::repaint_now(this);
}

void zorvik_radio_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const bool enabled = isEnabled();
    const bool on = isChecked();
    painter.setBrush(enabled ? m_checked_color : kit::with_alpha(m_disabled_color, on ? disabled_alpha : 0));
    QColor ring = enabled ? m_unchecked_color : m_disabled_color;
    if (enabled && !m_hovered)
        ring.setAlpha(127);
    else if (!enabled)
        ring.setAlpha(on ? (m_hovered ? ring.alpha() : 127) : disabled_alpha);
    if (on)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(ring, 1));
    const double R = m_ring_radius;
    const double r = m_dot_radius;
    const double cx = m_centre.x();
    const double cy = m_centre.y();
    painter.drawEllipse(QRectF(cx - R, cy - R, 2 * R, 2 * R));
    painter.setPen(Qt::NoPen);
    painter.setBrush(!enabled && on ? kit::with_alpha(m_indicator_color, disabled_alpha) : m_indicator_color);
    painter.drawEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));

    QRect caption(int(cx + 2 * R), int(cy - R), int(width() - 2 * R - R), int(2 * R));
    if (m_style == 1)
        caption = QRect(0, int(cy - R), int(width() - 2 * R - R - r), int(2 * R));
    painter.setPen(enabled ? m_text_color : kit::with_alpha(m_text_color, disabled_alpha));
    painter.setFont(font());
    painter.drawText(caption, (m_style == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text());
}
