#include "widgets/buttons/zorvik_solid_button.h"

#include "widgets/base/paint_kit.h"

#include <QMouseEvent>
#include <QPainter>

zorvik_solid_button_c::zorvik_solid_button_c(QWidget *parent)
    : QPushButton(parent), m_hover_animation(kit::make_animation(this)), m_press_animation(kit::make_animation(this))
{
    connect(m_hover_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(hover_Animation_valueChanged(QVariant)));
    connect(m_press_animation, SIGNAL(valueChanged(QVariant)), this, SLOT(press_Animation_valueChanged(QVariant)));
}

zorvik_solid_button_c::~zorvik_solid_button_c()
{
    m_hover_animation->deleteLater();
    m_press_animation->deleteLater();
}

void zorvik_solid_button_c::set_disabled_color(const QColor &colour)
{
    kit::store(this, m_disabled_color, colour);
}
void zorvik_solid_button_c::set_background_color(const QColor &colour)
{
    kit::store(this, m_background_color, colour);
}
void zorvik_solid_button_c::set_text_color(const QColor &colour)
{
    kit::store(this, m_text_color, colour);
}
void zorvik_solid_button_c::set_style(int style)
{
    kit::store(this, m_style, style == 0 || style == 1 ? style : 0);
}
void zorvik_solid_button_c::set_icon_gap(double gap)
{
    kit::store(this, m_icon_gap, gap);
}

void zorvik_solid_button_c::hover_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_background_alpha, value.toInt());
}

void zorvik_solid_button_c::press_Animation_valueChanged(const QVariant &value)
{
    kit::store(this, m_background_alpha, value.toInt());
}

void zorvik_solid_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        kit::run_fixed(m_hover_animation, normal_alpha, hover_alpha);
    QWidget::enterEvent(event);
}

void zorvik_solid_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled())
        kit::run_fixed(m_hover_animation, hover_alpha, normal_alpha);
    QWidget::leaveEvent(event);
}

void zorvik_solid_button_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (isEnabled())
        kit::run_fixed(m_press_animation, hover_alpha, normal_alpha);
    kit::repaint_now(this);
    QAbstractButton::mousePressEvent(event);
}

void zorvik_solid_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (isEnabled())
        kit::run_fixed(m_press_animation, normal_alpha, hover_alpha);
    kit::repaint_now(this);
    QAbstractButton::mouseReleaseEvent(event);
}

void zorvik_solid_button_c::resizeEvent(QResizeEvent *)
{
    kit::repaint_now(this);
}

void zorvik_solid_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool enabled = isEnabled();
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? kit::with_alpha(m_background_color, m_background_alpha)
                             : kit::with_alpha(m_disabled_color, disabled_alpha));
    kit::draw_pill(painter, kit::inset_rect(this));

    QRect text_rect = rect();
    Qt::Alignment align = Qt::AlignCenter;
    const QColor ink = enabled ? m_text_color : kit::with_alpha(m_disabled_color, disabled_alpha);
    if (!icon().isNull()) {
        const QPixmap pixmap =
            icon().pixmap(iconSize(), enabled ? QIcon::Normal : QIcon::Disabled, isChecked() ? QIcon::On : QIcon::Off);
        const QImage image = kit::tinted_image(pixmap, ink);
        const int gap = int(m_icon_gap);
        const QSize shown = kit::shown_size(image);
        int icon_x = 0;
        if (m_style == 0) {
            icon_x = gap;
            const int x = shown.width() + gap;
            text_rect = QRect(x, 0, width() - x - gap, height());
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else {
            icon_x = width() - gap - shown.width();
            text_rect = QRect(gap, 0, width() - 2 * gap - shown.width(), height());
            align = Qt::AlignRight | Qt::AlignVCenter;
        }
        painter.drawImage(QRect(QPoint(icon_x, (height() - shown.height()) / 2), shown), image);
    }
    painter.setPen(enabled ? kit::with_alpha(m_text_color, text_alpha) : ink);
    painter.setFont(font());
    painter.drawText(text_rect, align, text());
}
