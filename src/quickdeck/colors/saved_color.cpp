#include "quickdeck/colors/saved_color.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace {
constexpr double normal_radius = 10, hover_radius = 11, selected_radius = 12;
constexpr double ring_radius = 14, selected_ring_radius = 15;
constexpr double selected_ring_alpha = 0.6;

QVariantAnimation *make_animation(QObject *parent, QWidget *view)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(saved_color_c::animation_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    QObject::connect(animation, &QVariantAnimation::valueChanged, parent, [view] {
        if (view)
            view->update();
    });
    return animation;
}
} // namespace

saved_color_c::saved_color_c(QWidget *view)
    : m_ring_animation(make_animation(this, view)), m_radius_animation(make_animation(this, view)), m_view(view)
{
    connect(m_ring_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_ring_color = value.value<QColor>(); });
    connect(m_radius_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_radius = value.toDouble(); });
}

QColor saved_color_c::rgb_with_brightness() const
{
    QColor rgb = QColor::fromRgb(m_color.rgb());
    rgb.setAlpha(m_brightness);
    return rgb;
}

QRect saved_color_c::hit_rect() const
{
    return {int(m_center_x - m_radius), int(m_center_y - m_radius), int(2 * m_radius), int(2 * m_radius)};
}

void saved_color_c::animate_to(const QColor &ring, double radius)
{
    run_value_animation(m_ring_animation, m_ring_color, ring);
    run_value_animation(m_radius_animation, m_radius, radius);
}

void saved_color_c::hover_in()
{
    animate_to(QColor(255, 255, 255, 255), hover_radius);
}

void saved_color_c::hover_out()
{
    animate_to(QColor(255, 255, 255, 0), normal_radius);
}

void saved_color_c::show_selected()
{
    QColor ring = m_color.toRgb();
    ring.setAlphaF(selected_ring_alpha);
    animate_to(ring, selected_radius);
}

void saved_color_c::show_unselected()
{
    if (m_hovered)
        hover_in();
    else
        hover_out();
}

void saved_color_c::paint(QPainter &painter, double alpha_factor) const
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QColor fill = rgb_with_brightness();
    fill.setAlpha(int(m_brightness * alpha_factor));
    const QPointF centre(m_center_x, m_center_y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, m_radius, m_radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_ring_color, 1));
    const double ring = m_selected ? selected_ring_radius : ring_radius;
    painter.drawEllipse(centre, ring, ring);
    if (m_selected)
        paint_mark(painter, QRectF(centre.x() - ring, centre.y() - ring, 2 * ring, 2 * ring), check_mark_picture,
                   m_color);
    painter.restore();
}

void paint_mark(QPainter &painter, const QRectF &target, const QString &picture, const QColor &under)
{
    const QPixmap mark = kit::picture(picture);
    if (mark.isNull())
        return;
    const double hue = under.toHsv().hueF();
    const QColor tint = hue < 0.5 ? Qt::black : Qt::white; // grey shades report -1
    const QPixmap tinted = kit::tinted(mark, tint);
    QRectF place(QPointF(), QSizeF(kit::shown_size(mark)));
    place.moveCenter(target.center());
    painter.drawPixmap(place, tinted, QRectF(tinted.rect()));
}
