#include "quickdeck/page/quickdeck_button.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int transition_ms = 200;
constexpr int side = 48;
constexpr int text_gap = 8;
} // namespace

quickdeck_button_c::quickdeck_button_c(QWidget *parent)
    : QPushButton(parent), m_frame_animation(make_animation()), m_fill_animation(make_animation()),
      m_width_animation(make_animation())
{
    setAttribute(Qt::WA_MouseTracking);
    setFixedSize(side, side);
    setCheckable(true);
    connect(m_frame_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_frame = value.value<QColor>();
        if (isVisible())
            update();
    });
    connect(m_fill_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fill = value.value<QColor>();
        if (isVisible())
            update();
    });
    connect(m_width_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_frame_width = value.toDouble();
        if (isVisible())
            update();
    });
    connect(this, &QPushButton::toggled, this, &quickdeck_button_c::btn_toggled);
}

QVariantAnimation *quickdeck_button_c::make_animation()
{
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(transition_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    return animation;
}

void quickdeck_button_c::set_icon(const QPixmap &icon)
{
    m_icon = icon;
    update();
}

void quickdeck_button_c::go_to(const QColor &frame, const QColor &fill)
{
    run_value_animation(m_frame_animation, m_frame, frame);
    run_value_animation(m_fill_animation, m_fill, fill);
}

void quickdeck_button_c::btn_toggled(bool checked)
{
    if (checked) {
        go_to(m_pressed_frame, m_pressed_fill);
        run_value_animation(m_width_animation, m_frame_width, 2.0);
    } else if (!testAttribute(Qt::WA_UnderMouse)) {
        go_to(m_normal_frame, m_normal_fill);
        run_value_animation(m_width_animation, m_frame_width, 1.0);
    }
    if (isVisible())
        update();
}

void quickdeck_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled() && !isChecked())
        go_to(m_hover_frame, m_hover_fill);
    QPushButton::enterEvent(event);
}

void quickdeck_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled() && !isChecked())
        go_to(m_normal_frame, m_normal_fill);
    QPushButton::leaveEvent(event);
}

void quickdeck_button_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        go_to(m_pressed_frame, m_pressed_fill);
    QPushButton::mousePressEvent(event);
}

void quickdeck_button_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (testAttribute(Qt::WA_UnderMouse))
            go_to(m_hover_frame, m_hover_fill);
        else
            go_to(m_normal_frame, m_normal_fill);
    }
    QPushButton::mouseReleaseEvent(event);
}

void quickdeck_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (m_fill.alpha() > 0)
        painter.fillRect(rect(), m_fill);
    painter.setPen(QPen(m_frame, m_frame_width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect().adjusted(1, 1, -1, -1)), 2, 2);

    const int icon_width = kit::shown_size(m_icon).width();
    int icon_x = m_icon.isNull() ? 0 : (width() - icon_width) / 2;
    const QString label = text();
    if (!label.isEmpty()) {
        const QFontMetrics metrics(font());
        const int advance = metrics.horizontalAdvance(label);
        const int content = advance + (m_icon.isNull() ? 0 : icon_width + text_gap);
        const int x0 = (width() - content) / 2;
        painter.setPen(m_frame);
        if (layoutDirection() == Qt::RightToLeft) {
            painter.drawText(QRect(x0, 0, advance, height()), Qt::AlignCenter, label);
            icon_x = x0 + advance + text_gap;
        } else if (m_icon.isNull()) {
            painter.drawText(QRect(x0, 0, advance, height()), Qt::AlignCenter, label);
        } else {
            const int text_height = metrics.height();
            painter.drawText(QRect(x0 + icon_width + text_gap, (height() - text_height) / 2, advance, text_height),
                             Qt::AlignCenter, label);
            icon_x = x0;
        }
    }
    if (m_icon.isNull())
        return;
    QImage tinted = m_icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), m_frame);
    }
    painter.drawImage(QPoint(icon_x, (height() - kit::shown_size(tinted).height()) / 2), tinted);
}
