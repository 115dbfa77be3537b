#include "mainwindow/title_bar/notify_center_btn.h"
#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

const QColor resting_colour(255, 255, 255, 153);
const QColor hovered_colour(255, 255, 255, 255);
const QColor badge_colour(255, 68, 131, 255);
constexpr double disabled_opacity = 0.6;

bool shows_digit(int count)
{
    return count >= 1 && count <= 9;
}

} // namespace

notify_center_btn_c::notify_center_btn_c(QWidget *parent)
    : QPushButton(parent), m_low(kit::picture(QStringLiteral("://resource/graphic/notification/low_notification.png"))),
      m_high(kit::picture(QStringLiteral("://resource/graphic/notification/high_notification.png"))),
      m_colour(resting_colour)
{
    setObjectName(QStringLiteral("notify_center_btn_c"));
    setFocusPolicy(Qt::NoFocus);
    m_colour_animation = kit::make_animation(this);
    connect(m_colour_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_colour = value.value<QColor>();
        if (isVisible())
            update();
    });
    m_radius_animation = kit::make_animation(this);
    connect(m_radius_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_radius = value.toDouble();
        if (isVisible())
            update();
    });
}

double notify_center_btn_c::radius_for(int count, bool hovered)
{
    if (shows_digit(count))
        return hovered ? 7.0 : 6.0;
    return hovered ? 3.0 : 2.0;
}

void notify_center_btn_c::set_count(int count)
{
    m_count = count;
    move_radius(underMouse());
    update();
}

void notify_center_btn_c::move_radius(bool hovered)
{
    run_value_animation(m_radius_animation, m_radius, radius_for(m_count, hovered));
}

void notify_center_btn_c::move_colour(const QColor &target)
{
    run_value_animation(m_colour_animation, m_colour, target);
}

void notify_center_btn_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled()) {
        move_radius(true);
        move_colour(hovered_colour);
    }
    QPushButton::enterEvent(event);
}

void notify_center_btn_c::leaveEvent(QEvent *event)
{
    if (isEnabled()) {
        move_radius(false);
        move_colour(resting_colour);
    }
    QPushButton::leaveEvent(event);
}

void notify_center_btn_c::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled()) {
        move_radius(false);
        move_colour(hovered_colour);
    }
    QPushButton::mousePressEvent(event);
}

void notify_center_btn_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (isEnabled())
        move_radius(rect().contains(event->position().toPoint()));
    QPushButton::mouseReleaseEvent(event);
}

void notify_center_btn_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (!isEnabled())
        painter.setOpacity(disabled_opacity);
    const QPixmap icon = kit::tinted(shows_digit(m_count) ? m_high : m_low, m_colour);
    const QSize size = icon.deviceIndependentSize().toSize();
    const int left = (width() - size.width()) / 2;
    const int top = (height() - size.height()) / 2;
    painter.drawPixmap(left, top, icon);

    const QPointF centre(left + size.width(), top);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_count ? badge_colour : m_colour);
    painter.drawEllipse(centre, m_radius, m_radius);
    if (!shows_digit(m_count))
        return;
    const QString digit = QString::number(m_count);
    const QFontMetrics metrics(font());
    const QRectF box(centre.x() - metrics.horizontalAdvance(digit) / 2.0, centre.y() - metrics.height() / 2.0,
                     metrics.horizontalAdvance(digit), metrics.height());
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, digit);
}
