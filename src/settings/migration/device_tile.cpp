#include "settings/migration/device_tile.h"

#include "settings/migration/migration_overlay_fm.h"
#include "shared/byte_reader.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_interfaces.h"
#include "shared/settings_accessors.h"
#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

namespace {

constexpr int animation_ms = 200;
constexpr double glow_rest = 1.0;
constexpr double glow_lit = 0.6184;
const QRectF image_rest{16, 5, 60, 60};
const QRectF image_lit{16, 4, 60, 60};
constexpr QColor text_rest{255, 255, 255, 204};
constexpr QColor text_lit{255, 255, 255, 255};
constexpr QColor border_on{117, 56, 255, 255};
constexpr QColor border_off{117, 56, 255, 0};
constexpr QColor ground_centre{32, 39, 49};
constexpr QColor ground_edge{22, 25, 31};
constexpr int picture_size = 60;

/// The picture stored under key 0 of the module's status pictures; empty when there is none.
QString status_picture(u16 type)
{
    auto *modules = service<module_mgr_i>();
    auto *usage = query<generic_usage_i>(modules ? modules->find_module(type) : nullptr);
    QByteArray bytes;
    if (!usage || !usage->get(QStringLiteral("ModuleStatusImage"), bytes))
        return {};
    byte_reader reader(bytes);
    const std::optional<qint32> count = reader.i32();
    for (qint32 i = 0; count && i < *count; ++i) {
        const std::optional<qint16> key = reader.i16();
        const std::optional<QString> path = reader.string();
        if (!key || !path)
            break;
        if (*key == 0)
            return *path;
    }
    return {};
}

} // namespace

wg_device_tile_c::wg_device_tile_c(migration_overlay_fm_c *overlay, u16 type, QWidget *font_source, QWidget *parent)
    : QWidget(parent), m_overlay(overlay), m_type(type), m_font_source(font_source)
{
    setObjectName(QStringLiteral("wg_device_tile_%1").arg(type));
    setMouseTracking(true);
    const QString picture = status_picture(type);
    if (!picture.isEmpty() && QFileInfo::exists(picture))
        m_image = kit::fitted(kit::picture(picture), QSize(picture_size, picture_size));
    m_name = get_image_list(type).join(u' ');
    m_text_animation = make_animation(&wg_device_tile_c::set_text_color);
    m_glow_animation = make_animation(&wg_device_tile_c::set_glow);
    m_image_animation = make_animation(&wg_device_tile_c::set_image_rect);
    m_border_animation = make_animation(&wg_device_tile_c::set_border_color);
}

wg_device_tile_c::~wg_device_tile_c() = default;

QVariantAnimation *wg_device_tile_c::make_animation(void (wg_device_tile_c::*store)(const QVariant &))
{
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(animation_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    connect(animation, &QVariantAnimation::valueChanged, this, store);
    return animation;
}

void wg_device_tile_c::set_text_color(const QVariant &value)
{
    m_text_color = value.value<QColor>();
    repaint_visible();
}

void wg_device_tile_c::set_glow(const QVariant &value)
{
    m_glow = value.toDouble();
    repaint_visible();
}

void wg_device_tile_c::set_image_rect(const QVariant &value)
{
    m_image_rect = value.toRectF();
    repaint_visible();
}

void wg_device_tile_c::set_border_color(const QVariant &value)
{
    m_border_color = value.value<QColor>();
    repaint_visible();
}

void wg_device_tile_c::repaint_visible()
{
    if (isVisible())
        update();
}

void wg_device_tile_c::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    run_value_animation(m_text_animation, text_rest, text_lit);
    run_value_animation(m_glow_animation, glow_rest, glow_lit);
    run_value_animation(m_image_animation, image_rest, image_lit);
}

void wg_device_tile_c::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    run_value_animation(m_text_animation, text_lit, text_rest);
    run_value_animation(m_glow_animation, glow_lit, glow_rest);
    run_value_animation(m_image_animation, image_lit, image_rest);
}

void wg_device_tile_c::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    m_selected = !m_selected;
    run_value_animation(m_border_animation, m_border_color, m_selected ? border_on : border_off);
    if (m_overlay)
        m_overlay->update_transfer_button();
}

void wg_device_tile_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF inner = QRectF(rect()).adjusted(2, 2, -2, -2);
    QRadialGradient ground(QPointF(inner.width() * 0.5, inner.height() * m_glow), inner.width() * 0.5);
    ground.setColorAt(0, ground_centre);
    ground.setColorAt(1, ground_edge);
    QPainterPath path;
    path.addRoundedRect(inner, 4, 4);
    painter.fillPath(path, ground);
    painter.setPen(QPen(m_border_color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    if (!m_image.isNull()) {
        const QPointF centre = m_image_rect.center();
        const QSize shown = kit::shown_size(m_image);
        painter.drawPixmap(int(centre.x()) - shown.width() / 2, int(centre.y()) - shown.height() / 2, m_image);
    }
    painter.setFont(m_font_source ? m_font_source->font() : font());
    painter.setPen(m_text_color);
    painter.drawText(QRectF(inner.x() + 92, (height() - 16) / 2, width() - 124, 16),
                     int(Qt::AlignLeft | Qt::AlignVCenter), m_name);
}
