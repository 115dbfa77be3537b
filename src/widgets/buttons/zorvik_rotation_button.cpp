#include "widgets/buttons/zorvik_rotation_button.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>

zorvik_rotation_button_c::zorvik_rotation_button_c(QWidget *parent)
    : QPushButton(parent), m_hover_animation(kit::make_animation(this)), m_press_animation(kit::make_animation(this))
{
    connect(m_hover_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(hover_Animation_valueChanged(QVariant)));
    connect(m_press_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(press_Animation_valueChanged(QVariant)));
    connect(this, &QAbstractButton::toggled, this, &zorvik_rotation_button_c::button_toggled);
}

zorvik_rotation_button_c::~zorvik_rotation_button_c()
{
    m_hover_animation->deleteLater();
    m_press_animation->deleteLater();
}

void zorvik_rotation_button_c::set_pixmap(const QPixmap &pixmap)
{
    kit::store(this, m_pixmap, pixmap);
}
void zorvik_rotation_button_c::set_hover_color(const QColor &colour)
{
    kit::store(this, m_hover_color, colour);
}
void zorvik_rotation_button_c::set_normal_color(const QColor &colour)
{
    kit::store(this, m_normal_color, colour);
}
void zorvik_rotation_button_c::set_press_color(const QColor &colour)
{
    kit::store(this, m_press_color, colour);
}
void zorvik_rotation_button_c::set_disable_color(const QColor &colour)
{
    kit::store(this, m_disable_color, colour);
}
void zorvik_rotation_button_c::set_style(int style)
{
    kit::store(this, m_style, style);
}
void zorvik_rotation_button_c::set_icon_gap(double gap)
{
    kit::store(this, m_icon_gap, gap);
}

void zorvik_rotation_button_c::set_duration(int ms)
{
    m_duration = ms;
    m_hover_animation->setDuration(ms);
    m_press_animation->setDuration(ms);
}

void zorvik_rotation_button_c::hover_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_angle, value.toInt());
}

void zorvik_rotation_button_c::press_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_angle, value.toInt());
}

void zorvik_rotation_button_c::button_toggled(bool checked)
{
    if (checked)
        kit::run_fixed(m_press_animation, 0, m_press_angle);
    else
        kit::run_fixed(m_press_animation, m_press_angle, 0);
}

void zorvik_rotation_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled() && !isCheckable())
        kit::run_fixed(m_hover_animation, 0, m_hover_angle);
    QWidget::enterEvent(event);
}

void zorvik_rotation_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled() && !isCheckable())
        kit::run_fixed(m_hover_animation, m_hover_angle, 0);
    QWidget::leaveEvent(event);
}

void zorvik_rotation_button_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !isCheckable()) {
        m_pressed = true;
        if (isEnabled())
            kit::run_fixed(m_press_animation, m_hover_angle, m_press_angle);
    }
    QAbstractButton::mousePressEvent(event);
}

void zorvik_rotation_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    kit::repaint_now(this);
    QAbstractButton::mouseReleaseEvent(event);
}

void zorvik_rotation_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.save();
    const QColor colour = m_pressed ? m_press_color : testAttribute(Qt::WA_UnderMouse) ? m_hover_color : m_normal_color;
    if (m_pixmap.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        kit::draw_pill(painter, QRectF(rect()));
        painter.restore();
        return;
    }
    const QImage image = kit::tinted_image(m_pixmap, colour);
    // Whole pixels, halves truncated: an odd size puts the picture on the pixel before its centre.
    const int iw = kit::shown_size(image).width();
    const int ih = kit::shown_size(image).height();
    const auto turn_about = [&](double centre_x) {
        QTransform transform;
        transform.translate(centre_x, height() / 2);
        transform.rotate(m_angle);
        transform.translate(-iw / 2, -ih / 2);
        painter.setTransform(transform);
        painter.drawImage(QPointF(0, 0), image);
        painter.resetTransform();
    };
    if (text().isEmpty()) {
        turn_about(width() / 2);
        painter.restore();
        return;
    }
    double centre = width() / 2;
    double x0 = 0;
    double span = width();
    if (m_style == ICON_LEFT) {
        centre = iw / 2 + m_icon_gap;
        x0 = centre + m_icon_gap + iw / 2;
        span = width() - x0 - m_icon_gap;
    } else if (m_style == ICON_RIGHT) {
        centre = width() - m_icon_gap - iw / 2;
        x0 = m_icon_gap;
        span = width() - 3 * m_icon_gap - iw;
    }
    turn_about(centre);
    const int tw = fontMetrics().horizontalAdvance(text());
    const int x = int(span * 0.5 + x0) - tw / 2;
    painter.setPen(isEnabled() ? colour : kit::with_alpha(m_disable_color, disabled_alpha));
    painter.setFont(font());
    painter.drawText(QRect(x, 0, tw, height()), Qt::AlignCenter, text());
    painter.restore();
}
