#include "widgets/toggles/zorvik_switch_box.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QPainter>

zorvik_switch_box_c::zorvik_switch_box_c(QWidget *parent)
    : QWidget(parent), m_color_animation(kit::make_animation(this)), m_pos_animation(kit::make_animation(this)),
      m_hover_animation(kit::make_animation(this))
{
    connect(m_color_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(color_Animation_valueChanged(QVariant)));
    connect(m_pos_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(pos_Animation_valueChanged(QVariant)));
    connect(m_hover_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(hover_Animation_valueChanged(QVariant)));
}

zorvik_switch_box_c::~zorvik_switch_box_c()
{
    m_color_animation->deleteLater();
    m_pos_animation->deleteLater();
    m_hover_animation->deleteLater();
}

void zorvik_switch_box_c::set_background_color_on(const QColor &colour)
{
    kit::store(this, m_on_color, colour);
}
void zorvik_switch_box_c::set_background_color_off(const QColor &colour)
{
    kit::store(this, m_off_color, colour);
}
void zorvik_switch_box_c::set_background_color_disabled(const QColor &colour)
{
    kit::store(this, m_disabled_color, colour);
}
void zorvik_switch_box_c::set_indicator_color(const QColor &colour)
{
    kit::store(this, m_indicator_color, colour);
}

void zorvik_switch_box_c::set_style(int style)
{
    m_style = style == 0 || style == 1 ? style : 0;
    kit::store(this, m_knob, target_position());
}

QPointF zorvik_switch_box_c::target_position() const
{
    const bool on_end = m_checked != (m_style == 1);
    return on_end ? m_on_position : m_off_position;
}

void zorvik_switch_box_c::set_checked_immediately(bool checked)
{
    m_checked = checked;
    m_background = target_color();
    kit::store(this, m_knob, target_position());
}

void zorvik_switch_box_c::animate_to_state()
{
    // From where the colour and the knob are now: a toggle in mid-run turns back from there.
    run_value_animation(m_color_animation, m_background, target_color());
    run_value_animation(m_pos_animation, m_knob, target_position());
}

void zorvik_switch_box_c::set_checked(bool flag)
{
    m_checked = flag;
    animate_to_state();
}

void zorvik_switch_box_c::color_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_background, value.value<QColor>());
}

void zorvik_switch_box_c::pos_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_knob, value.toPointF());
}

void zorvik_switch_box_c::hover_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_radius, value.toDouble());
}

void zorvik_switch_box_c::enterEvent(QEnterEvent *)
{
    if (!isEnabled())
        return;
    m_hovered = true;
    kit::run_fixed(m_hover_animation, m_normal_radius, m_hover_radius);
}

void zorvik_switch_box_c::leaveEvent(QEvent *)
{
    if (!isEnabled())
        return;
    m_hovered = false;
    kit::run_fixed(m_hover_animation, m_hover_radius, m_normal_radius);
}

void zorvik_switch_box_c::mousePressEvent(QMouseEvent *)
{
    // Any button flips the switch, on the press.
    if (!isEnabled())
        return;
    m_checked = !m_checked;
    animate_to_state();
    Q_EMIT checkedStatusChanged(m_checked);
}

void zorvik_switch_box_c::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    m_corner_radius = qMin(w, h) / 2;
    m_on_position = QPointF(w - h / 2, h / 2);
    m_off_position = QPointF(w - (w - h / 2), h / 2);
    m_background = target_color();
    m_normal_radius = h / 3;
    m_radius = m_normal_radius;
    m_hover_radius = m_normal_radius * 1.25;
    if (m_style != 0 && m_style != 1)
        m_style = 0;
    m_knob = target_position();
    kit::repaint_now(this);
}

void zorvik_switch_box_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool enabled = isEnabled();
    painter.setBrush(enabled ? m_background : m_disabled_color);
    painter.drawRoundedRect(rect(), m_corner_radius, m_corner_radius);

    int knob_alpha = 255;
    if (!enabled)
        knob_alpha = m_checked ? 153 : 64;
    else if (!m_hovered)
        knob_alpha = m_checked ? 255 : 204;
    painter.setBrush(kit::with_alpha(m_indicator_color, knob_alpha));
    const double r = m_radius;
    painter.drawEllipse(QRectF(m_knob.x() - r, m_knob.y() - r, 2 * r, 2 * r));

    const int h = height();
    const int room = int((h - 2 * r) * 0.5);
    if (room <= 0)
        return;
    const float k = 0.1f / room;
    painter.setBrush(Qt::NoBrush);
    for (int i = int(r + 1.0); i < h / 2; ++i) {
        QColor ring(0, 0, 0);
        ring.setAlphaF(qBound(0.0f, 0.1f - float(i - r) * k, 1.0f));
        painter.setPen(QPen(ring, 1));
        painter.drawEllipse(m_knob, i, i);
    }
}
