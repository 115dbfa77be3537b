#include "widgets/buttons/card_button.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QPainter>
#include <QPainterPath>

card_button_c::card_button_c(QWidget *parent)
    : QAbstractButton(parent), m_border_animation(kit::make_animation(this)),
      m_hover_animation(kit::make_animation(this))
{
    connect(m_border_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_border_color = value.value<QColor>();
        kit::update_visible(this);
    });
    connect(m_hover_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hover_level = value.toDouble();
        kit::update_visible(this);
    });
    connect(this, &QAbstractButton::toggled, this, &card_button_c::btn_toggled);
}

card_button_c::~card_button_c()
{
    delete m_border_animation;
    delete m_hover_animation;
}

void card_button_c::set_text_color(const QColor &colour)
{
    kit::store(this, m_text_color, colour);
}
void card_button_c::set_border_color(const QColor &colour)
{
    kit::store(this, m_border_color, colour);
}
void card_button_c::set_background_color(const QColor &colour)
{
    kit::store(this, m_background_color, colour);
}

void card_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        run_value_animation(m_hover_animation, m_hover_level, hover_on);
    QAbstractButton::enterEvent(event);
}

void card_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled())
        run_value_animation(m_hover_animation, m_hover_level, hover_off);
    QAbstractButton::leaveEvent(event);
}

void card_button_c::btn_toggled(bool checked)
{
    kit::repaint_now(this);
    QColor target(0x75, 0x38, 0xFF, 255);
    if (!checked) {
        run_value_animation(m_hover_animation, m_hover_level, testAttribute(Qt::WA_UnderMouse) ? hover_on : hover_off);
        target.setAlpha(0);
    }
    run_value_animation(m_border_animation, m_border_color, target);
}

void card_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addRoundedRect(r, 4, 4, Qt::AbsoluteSize);
    painter.setClipPath(clip);

    QLinearGradient sheen(r.topLeft(), QPointF(r.x() + r.width(), r.y()));
    QColor faint = m_background_color;
    faint.setAlphaF(0.1f);
    sheen.setColorAt(0, m_background_color);
    sheen.setColorAt(0.5, faint);
    sheen.setColorAt(1, m_background_color);
    painter.fillPath(clip, sheen);

    const QPointF centre(r.x() + r.width() * 0.5, r.y() + int(r.height()) / 2);
    const double radius = r.width() * 0.6974;
    for (const int alpha : {102, int(m_hover_level * 255)}) {
        QRadialGradient rim(centre, radius);
        rim.setColorAt(0, QColor(0, 0, 0, 0));
        rim.setColorAt(1, QColor(0, 0, 0, alpha));
        painter.fillPath(clip, rim);
    }
    painter.setClipping(false);

    const bool has_caption = !text().isEmpty();
    if (!icon().isNull()) {
        if (!isEnabled())
            painter.setOpacity(0.2);
        const QPixmap pixmap = icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off);
        const QSize shown = kit::shown_size(pixmap);
        // Centred on whole pixels: the half of an odd remainder is truncated.
        const double top = has_caption ? r.y() + int(r.height() * 0.2) : r.y() + (int(r.height()) - shown.height()) / 2;
        painter.drawPixmap(QPointF(r.x() + (int(r.width()) - shown.width()) / 2, top), pixmap);
        painter.setOpacity(1);
    }
    if (isCheckable()) {
        painter.setPen(QPen(m_border_color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(r, 5, 5);
    }
    if (!isEnabled())
        painter.setOpacity(0.2);
    if (has_caption) {
        const QRectF area =
            icon().isNull() ? r : QRectF(r.x(), r.y() + int(r.height() * 0.4), r.width(), int(r.height() * 0.6));
        painter.setPen(m_text_color);
        painter.setFont(font());
        painter.drawText(area, Qt::AlignCenter, text());
    }
    painter.setOpacity(1);
    painter.restore();
}
