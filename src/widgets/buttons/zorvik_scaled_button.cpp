#include "widgets/buttons/zorvik_scaled_button.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/sliders/SliderHint.h"

#include <QMouseEvent>
#include <QPainter>

zorvik_scaled_button_c::zorvik_scaled_button_c(QWidget *parent)
    : hinted_button_c(parent), m_colour_animation(kit::make_animation(this)),
      m_scale_animation(kit::make_animation(this))
{
    connect(m_colour_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { kit::store(this, m_colour, value.value<QColor>()); });
    connect(m_scale_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { kit::store(this, m_scale, value.toDouble()); });
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        run_value_animation(m_colour_animation, m_colour, checked ? m_select_color : m_normal_color);
    });
}

zorvik_scaled_button_c::~zorvik_scaled_button_c()
{
    delete m_colour_animation;
    delete m_scale_animation;
}

void zorvik_scaled_button_c::set_normal_color(const QColor &colour)
{
    m_normal_color = colour;
    m_colour = colour;
}

void zorvik_scaled_button_c::run_to(const QColor &colour, double scale)
{
    run_value_animation(m_colour_animation, m_colour, colour);
    run_value_animation(m_scale_animation, m_scale, scale);
}

void zorvik_scaled_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled()) {
        run_to(resting_color(m_hover_color), m_scaled_rate);
        m_hint->place(hint_position(), m_hint_text);
        Q_EMIT mouseHovered();
    }
    QWidget::enterEvent(event);
}

void zorvik_scaled_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled()) {
        run_to(resting_color(m_normal_color), 1.0);
        Q_EMIT mouseLeaved();
    }
    QWidget::leaveEvent(event);
}

void zorvik_scaled_button_c::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled() && event->button() == Qt::LeftButton)
        run_to(m_select_color, 1.0);
    QAbstractButton::mousePressEvent(event);
}

void zorvik_scaled_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    QAbstractButton::mouseReleaseEvent(event);
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    if (testAttribute(Qt::WA_UnderMouse))
        run_to(resting_color(m_hover_color), m_scaled_rate);
    else
        run_to(resting_color(m_normal_color), 1.0);
}

void zorvik_scaled_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QColor ink = isEnabled() ? m_colour : kit::with_alpha(m_colour, disabled_alpha);
    const QSize size = iconSize();
    const int tw = fontMetrics().horizontalAdvance(text());
    const auto at = place_icon_and_caption(m_icon_align_style, size.width(), tw, !icon().isNull());
    if (!text().isEmpty()) {
        const int fh = fontMetrics().height();
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRect(at.text_x, (height() - fh) / 2, tw, fh), Qt::AlignCenter, text());
    }
    if (icon().isNull())
        return;
    const QPixmap pixmap =
        icon().pixmap(size, isEnabled() ? QIcon::Normal : QIcon::Disabled, isChecked() ? QIcon::On : QIcon::Off);
    const QImage image = kit::tinted_image(pixmap, ink);
    const double w = kit::shown_size(pixmap).width() * m_scale;
    const double h = kit::shown_size(pixmap).height() * m_scale;
    painter.drawImage(QRectF((size.width() - w) * 0.5 + at.icon_x, (height() - h) * 0.5, w, h), image);
}
