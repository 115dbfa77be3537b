#include "widgets/toggles/zorvik_check_box.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextOption>

zorvik_check_box_c::zorvik_check_box_c(QWidget *parent) : QCheckBox(parent)
{
    init();
}

zorvik_check_box_c::zorvik_check_box_c(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    m_disabled_color = QColor(0x4D, 0x50, 0x53, 255);
    m_checked_color = QColor(0x46, 0x5D, 0xFE, 255);
    init();
}

void zorvik_check_box_c::init()
{
    setMinimumHeight(20);
    setMinimumWidth(100);
    m_hover_animation = kit::make_animation(this);
    m_hover_border_animation = kit::make_animation(this);
    m_release_animation = kit::make_animation(this);
    connect(m_hover_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(hover_Animation_valueChanged(QVariant)));
    connect(m_hover_border_animation, SIGNAL(valueChanged(QVariant)), this,
            SLOT(hover_border_Animation_valueChanged(QVariant)));
    connect(m_release_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(release_Animation_valueChanged(QVariant)));
    connect(this, &QAbstractButton::toggled, this, &zorvik_check_box_c::check_box_toggled);
}

zorvik_check_box_c::~zorvik_check_box_c()
{
    m_hover_animation->deleteLater();
    m_hover_border_animation->deleteLater();
    m_release_animation->deleteLater();
}

void zorvik_check_box_c::apply_state_alphas()
{
    const bool on = isChecked();
    m_checked_color.setAlpha(on ? checked_alpha : hidden_alpha);
    m_tick_color.setAlpha(on ? checked_alpha : hidden_alpha);
    m_text_color.setAlpha(on ? checked_alpha : unchecked_alpha);
    m_unchecked_color.setAlpha(on ? hidden_alpha : unchecked_alpha);
}

void zorvik_check_box_c::set_disabled_color(const QColor &colour)
{
    kit::store(this, m_disabled_color, colour);
}

void zorvik_check_box_c::set_checked_color(const QColor &colour)
{
    m_checked_color = colour;
    apply_state_alphas();
    kit::repaint_now(this);
}

void zorvik_check_box_c::set_unchecked_color(const QColor &colour)
{
    m_unchecked_color = colour;
    apply_state_alphas();
    kit::repaint_now(this);
}

void zorvik_check_box_c::set_text_color(const QColor &colour)
{
    kit::store(this, m_text_color, kit::with_alpha(colour, isChecked() ? checked_alpha : unchecked_alpha));
}

void zorvik_check_box_c::set_box_size(int size)
{
    kit::store(this, m_box_size, size);
}

void zorvik_check_box_c::set_style(int style)
{
    m_style = style == RIGHT ? RIGHT : LEFT;
    kit::store(this, m_centre, m_style == RIGHT ? m_right_position : m_left_position);
}

void zorvik_check_box_c::hover_Animation_valueChanged(const QVariant &value)
{
    m_text_color.setAlpha(value.toInt());
    m_unchecked_color.setAlpha(value.toInt());
    kit::repaint_now(this);
}

void zorvik_check_box_c::hover_border_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_border_width, value.toDouble());
}

void zorvik_check_box_c::release_Animation_valueChanged(const QVariant &value)
{
    const int alpha = value.toInt();
    m_checked_color.setAlpha(alpha);
    m_tick_color.setAlpha(alpha);
    m_text_color.setAlpha(checked_alpha);
    if (isChecked()) {
        m_unchecked_color.setAlpha(hidden_alpha);
    } else {
        const int rest = m_hovered ? hover_alpha : unchecked_alpha;
        m_unchecked_color.setAlpha(rest);
        m_text_color.setAlpha(rest);
    }
    kit::repaint_now(this);
}

void zorvik_check_box_c::check_box_toggled()
{
    if (!isChecked()) {
        kit::run_fixed(m_release_animation, checked_alpha, hidden_alpha);
        return;
    }
    apply_state_alphas();
    kit::repaint_now(this);
}

void zorvik_check_box_c::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    if (!isChecked() && isEnabled()) {
        kit::run_fixed(m_hover_animation, unchecked_alpha, hover_alpha);
        kit::run_fixed(m_hover_border_animation, 0.0, 1.0);
    }
    QWidget::enterEvent(event);
}

void zorvik_check_box_c::leaveEvent(QEvent *event)
{
    m_hovered = false;
    if (!isChecked() && isEnabled()) {
        kit::run_fixed(m_hover_animation, hover_alpha, unchecked_alpha);
        kit::run_fixed(m_hover_border_animation, 1.0, 0.0);
    }
    QWidget::leaveEvent(event);
}

void zorvik_check_box_c::mouseReleaseEvent(QMouseEvent *event)
{
    // Toggles on the release inside the box, wherever the press happened; the event's own position
    // is where the release was.
    if (event->button() != Qt::LeftButton)
        return;
    setDown(false);
    if (!rect().contains(event->position().toPoint()) || !isEnabled())
        return;
    const bool state = !isChecked();
    setChecked(state);
    if (state)
        kit::run_fixed(m_release_animation, hidden_alpha, checked_alpha);
    else
        kit::run_fixed(m_release_animation, checked_alpha, hidden_alpha);
    kit::repaint_now(this);
    Q_EMIT clicked(state);
}

void zorvik_check_box_c::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    m_right_position = QPointF(w - h / 2, h / 2);
    m_left_position = QPointF(w - (w - h / 2), h / 2);
    m_centre = m_style == RIGHT ? m_right_position : m_left_position;
    m_border_width = 0.0;
    apply_state_alphas();
    kit::repaint_now(this);
}

void zorvik_check_box_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const bool on = isChecked();
    const QColor fill = enabled ? m_checked_color : m_disabled_color;
    const QColor frame = enabled ? m_unchecked_color : m_disabled_color;
    if (!enabled && on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::with_alpha(fill, disabled_alpha));
    } else if (!enabled) {
        painter.setPen(QPen(kit::with_alpha(frame, disabled_alpha), 1));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(QPen(frame, 1));
        painter.setBrush(fill);
    }
    // The half of an odd box is truncated, so the box stands on whole pixels.
    const int b = m_box_size;
    const double x = m_centre.x() - b / 2;
    const double y = m_centre.y() - b / 2;
    painter.drawRoundedRect(QRectF(x, y, b, b), 2.0, 2.0);
    if (m_hovered && m_border_width > 0) {
        const double d = m_border_width;
        QPainterPath inner;
        inner.addRoundedRect(QRectF(x + d, y + d, b - 2 * d, b - 2 * d), 2.0, 2.0);
        QPainterPathStroker stroker;
        stroker.setWidth(d);
        painter.drawPath(stroker.createStroke(inner));
    }
    QPainterPath tick;
    tick.moveTo(x + b / 4.32, y + b / 2.109);
    tick.lineTo(x + b / 4.32, y + b / 2.109);
    tick.lineTo(x + b / 2.7598, y + b / 1.52);
    tick.lineTo(x + b / 1.323, y + b / 3.42);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(!enabled && on ? kit::with_alpha(m_tick_color, disabled_alpha) : m_tick_color, 1.5,
                        Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(tick);

    const int x0 = m_style == RIGHT ? 0 : int(b + m_centre.x());
    const QRect caption(x0, 0, int(width() - b - b / 2), height());
    QTextOption option((m_style == RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WordWrap);
    painter.setPen(enabled ? m_text_color : kit::with_alpha(m_text_color, disabled_alpha));
    painter.setFont(font());
    painter.drawText(caption, text(), option);
}
