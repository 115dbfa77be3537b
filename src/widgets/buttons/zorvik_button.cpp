#include "widgets/buttons/zorvik_button.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>

outlined_button_c::outlined_button_c(QWidget *parent)
    : QPushButton(parent), m_hover_animation(kit::make_animation(this)), m_press_animation(kit::make_animation(this))
{
    connect(m_hover_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(hover_Animation_valueChanged(QVariant)));
    connect(m_press_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(press_Animation_valueChanged(QVariant)));
}

outlined_button_c::~outlined_button_c()
{
    m_hover_animation->deleteLater();
    m_press_animation->deleteLater();
}

void outlined_button_c::set_disabled_color(const QColor &colour)
{
    kit::store(this, m_disabled_color, colour);
}

void outlined_button_c::set_normal_color(const QColor &colour)
{
    m_outline = colour;
    kit::store(this, m_normal_color, colour);
}

void outlined_button_c::set_press_color(const QColor &colour)
{
    kit::store(this, m_press_color, colour);
}
void outlined_button_c::set_hover_color(const QColor &colour)
{
    kit::store(this, m_hover_color, colour);
}
void outlined_button_c::set_text_color(const QColor &colour)
{
    kit::store(this, m_text_color, colour);
}
void outlined_button_c::set_style(int style)
{
    kit::store(this, m_style, style);
}
void outlined_button_c::set_icon_gap(double gap)
{
    kit::store(this, m_icon_gap, gap);
}

void outlined_button_c::hover_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_outline, value.value<QColor>());
}

void outlined_button_c::press_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_press_alpha, value.toInt());
}

void outlined_button_c::enterEvent(QEnterEvent *)
{
    if (isEnabled())
        kit::run_fixed(m_hover_animation, m_normal_color, m_hover_color);
}

void outlined_button_c::leaveEvent(QEvent *)
{
    if (isEnabled())
        kit::run_fixed(m_hover_animation, m_hover_color, m_normal_color);
}

void outlined_button_c::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled() && event->button() == Qt::LeftButton)
        kit::run_fixed(m_press_animation, 0, press_peak);
    kit::repaint_now(this);
    QAbstractButton::mousePressEvent(event);
}

void outlined_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (isEnabled() && event->button() == Qt::LeftButton)
        kit::run_fixed(m_press_animation, press_peak, 0);
    kit::repaint_now(this);
    QAbstractButton::mouseReleaseEvent(event);
}

void outlined_button_c::resizeEvent(QResizeEvent *)
{
    m_outline = m_normal_color;
    m_scale = width() / 117.0;
    kit::repaint_now(this);
}

QColor outlined_button_c::icon_color() const
{
    return isEnabled() ? m_hover_color : kit::with_alpha(m_disabled_color, disabled_alpha);
}

void outlined_button_c::draw_icon(QPainter &painter, const QImage &image, const QRect &target)
{
    painter.drawImage(target, image);
}

void outlined_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool enabled = isEnabled();
    painter.setPen(QPen(enabled ? m_outline : kit::with_alpha(m_disabled_color, disabled_alpha), 1));
    if (enabled)
        painter.setBrush(kit::with_alpha(m_press_color, m_press_alpha));
    kit::draw_pill(painter, kit::inset_rect(this));

    int text_offset = 0;
    int text_span = width();
    if (m_style != NO_ICON && !icon().isNull()) {
        const QSize size = iconSize();
        const QPixmap pixmap =
            icon().pixmap(size, enabled ? QIcon::Normal : QIcon::Disabled, isChecked() ? QIcon::On : QIcon::Off);
        const QImage image = kit::tinted_image(pixmap, icon_color());
        int icon_x = 0;
        if (m_style == LEFT) {
            icon_x = int(m_icon_gap);
            text_offset = size.width() + 22;
            text_span = width() - 46 - size.width();
        } else if (m_style == RIGHT) {
            icon_x = int(width() - (size.width() + m_icon_gap));
            text_offset = 24;
            text_span = width() - 46 - size.width();
        } else {
            // A style outside the enumeration keeps the icon at the left edge and centres the caption
            // by the button's scale.
            text_span = int((width() - 56) * m_scale);
        }
        const QSize shown = kit::shown_size(image);
        draw_icon(painter, image, QRect(QPoint(icon_x, (height() - shown.height()) / 2), shown));
    }
    const int tw = fontMetrics().horizontalAdvance(text());
    const int x = int(text_span * 0.5 + text_offset) - tw / 2;
    painter.setPen(enabled ? kit::with_alpha(m_text_color, text_alpha)
                           : kit::with_alpha(m_disabled_color, disabled_alpha));
    painter.setFont(font());
    painter.drawText(QRect(x, 0, tw, height()), Qt::AlignCenter, text());
}
