#include "widgets/buttons/zorvik_colorize_button.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/sliders/SliderHint.h"

#include <QMouseEvent>
#include <QPainter>

zorvik_colorize_button_c::zorvik_colorize_button_c(QWidget *parent)
    : hinted_button_c(parent), m_foreground_animation(kit::make_animation(this)),
      m_background_animation(kit::make_animation(this))
{
    connect(m_foreground_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { kit::store(this, m_foreground, value.value<QColor>()); });
    connect(m_background_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { kit::store(this, m_background, value.value<QColor>()); });
}

zorvik_colorize_button_c::~zorvik_colorize_button_c()
{
    delete m_foreground_animation;
    delete m_background_animation;
}

void zorvik_colorize_button_c::set_normal_color(const QColor &colour)
{
    m_normal_color = colour;
    m_foreground = colour;
}

void zorvik_colorize_button_c::run_to(const QColor &foreground, const QColor &background)
{
    run_value_animation(m_foreground_animation, m_foreground, foreground);
    run_value_animation(m_background_animation, m_background, background);
}

void zorvik_colorize_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        run_to(m_hover_color, m_hover_background);
    m_hint->move(hint_position());
    Q_EMIT mouseHovered();
    QWidget::enterEvent(event);
}

void zorvik_colorize_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled())
        run_to(m_normal_color, m_normal_background);
    Q_EMIT mouseLeaved();
    QWidget::leaveEvent(event);
}

void zorvik_colorize_button_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        run_to(m_select_color, m_select_background);
    QAbstractButton::mousePressEvent(event);
}

void zorvik_colorize_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (testAttribute(Qt::WA_UnderMouse))
            run_to(m_hover_color, m_hover_background);
        else
            run_to(m_normal_color, m_normal_background);
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void zorvik_colorize_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(0.6);
    if (m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    const double tw = QFontMetricsF(font()).horizontalAdvance(text());
    const auto at =
        place_icon_and_caption(m_icon_align_style, kit::shown_size(m_pixmap).width(), tw, !m_pixmap.isNull());
    if (!text().isEmpty()) {
        painter.setPen(m_foreground);
        painter.setFont(font());
        painter.drawText(QRectF(at.text_x, 0, tw, height()), Qt::AlignCenter, text());
    }
    if (!m_pixmap.isNull()) {
        const QImage image = kit::tinted_image(m_pixmap, m_foreground);
        const QSize shown = kit::shown_size(image);
        painter.drawImage(QRect(QPoint(int(at.icon_x), (height() - shown.height()) / 2), shown), image);
    } else if (text().isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_foreground);
        kit::draw_pill(painter, QRectF(rect()));
    }
}
