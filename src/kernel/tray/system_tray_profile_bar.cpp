// The tray entry's profile bar: the badges of the device's profiles, collapsed to the current one
// or spread out to switch.
#include "kernel/tray/system_tray_device_fm.h"
#include "shared/header_constants.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_scaled_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int animation_ms = 200;
const QRectF badge_home(16, 12, 28, 28);

QVariantAnimation *make_animation(QObject *parent)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(animation_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    return animation;
}

void run(QVariantAnimation *animation, const QVariant &from, const QVariant &to)
{
    animation->stop();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
}

} // namespace

profile_c::profile_c(QWidget *canvas)
    : canvas(canvas),
      image(kit::picture(QStringLiteral(":/icons/resource/graphic/icons/functions/key-open-ORVEX.png")).toImage()),
      m_ring(make_animation(this)), m_opacity(make_animation(this)), m_rect(make_animation(this))
{
    connect(m_ring, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        ring_width = value.toDouble();
        this->canvas->update();
    });
    connect(m_opacity, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        opacity = value.toDouble();
        this->canvas->update();
    });
    connect(m_rect, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        rect = value.toRectF();
        this->canvas->update();
    });
}

profile_c::~profile_c()
{
    delete m_ring;
    delete m_opacity;
    delete m_rect;
}

void profile_c::animate_ring(double to)
{
    run(m_ring, ring_width, to);
}
void profile_c::animate_opacity(double to)
{
    run(m_opacity, opacity, to);
}
void profile_c::animate_rect(const QRectF &to)
{
    run(m_rect, rect, to);
}
bool profile_c::rect_animation_running() const
{
    return m_rect->state() == QAbstractAnimation::Running;
}

profile_mgr_i *system_tray_device_fm_c::profile_mgr() const
{
    device_module_i *module = find_module();
    profile_mgr_owner_i *owner = module ? module->profile_owner() : nullptr;
    return owner ? owner->profile_mgr() : nullptr;
}

void system_tray_device_fm_c::rebuild_profiles()
{
    profile_mgr_i *profiles = profile_mgr();
    if (!profiles)
        return;
    m_current_profile = profiles->current_profile();
    const int count = std::max(0, profiles->profile_count());
    while (m_items.size() < count)
        m_items.append(new profile_c(m_profiles));
    // Badges beyond the module's count would stay clickable and switch to a profile that does
    // not exist.
    while (m_items.size() > count)
        delete m_items.takeLast();
    for (int i = 0; i < count; ++i) {
        QVariant name, image, colour;
        profiles->profile_value(name, i, profile_key::profile_name);
        profiles->profile_value(image, i, profile_key::profile_image);
        profiles->profile_value(colour, i, profile_key::profile_color);
        profile_c *item = m_items[i];
        item->name = QStringLiteral("%1 - %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(name.toString());
        item->opacity = i == m_current_profile ? 1.0 : 0.0;
        item->index = i;
        item->rect = badge_home;
        item->colour = colour.value<QColor>();
        const QString image_path = image.toString();
        item->image = kit::picture(image_path).toImage();
    }
    m_profiles->update();
}

void system_tray_device_fm_c::expand_profiles()
{
    m_expanded = true;
    m_expand->hide();
    m_collapse->show();
    QRectF target = badge_home;
    for (profile_c *item : m_items) {
        item->animate_opacity(1.0);
        item->animate_rect(target);
        target.translate(40, 0);
    }
}

void system_tray_device_fm_c::collapse_profiles()
{
    m_expanded = false;
    m_expand->show();
    m_collapse->hide();
    for (int i = 0; i < m_items.size(); ++i) {
        if (i != m_current_profile)
            m_items[i]->animate_opacity(0.0);
        m_items[i]->animate_rect(badge_home);
    }
}

bool system_tray_device_fm_c::profile_animation_running() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](profile_c *item) { return item->rect_animation_running(); });
}

void system_tray_device_fm_c::on_btn_expand_clicked()
{
    if (!profile_animation_running())
        expand_profiles();
}

void system_tray_device_fm_c::on_btn_collapse_clicked()
{
    if (!profile_animation_running())
        collapse_profiles();
}

void system_tray_device_fm_c::paint_profiles()
{
    QPainter painter(m_profiles);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::VerticalSubpixelPositioning);
    for (profile_c *item : m_items) {
        const QRectF r = item->rect;
        const double o = item->opacity;
        const QRectF inner = r.adjusted(2, 2, -2, -2);
        QColor ground(18, 21, 26);
        ground.setAlphaF(o);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(inner);
        painter.setBrush(Qt::NoBrush);
        QColor faint = item->colour;
        faint.setAlphaF(o * 0.1);
        painter.setPen(QPen(faint, 1.0));
        painter.drawEllipse(inner);
        QColor ring = item->colour;
        ring.setAlphaF(o);
        painter.setPen(QPen(ring, item->ring_width));
        painter.drawEllipse(r.adjusted(1, 1, -1, -1));
        const QRectF square(r.center() - QPointF(12, 12), QSizeF(24, 24));
        painter.save();
        QPainterPath circle;
        circle.addRoundedRect(square, 12, 12);
        painter.setClipPath(circle);
        painter.setOpacity(o);
        painter.drawImage(square, item->image.isNull() ? m_default_profile_image : item->image);
        painter.restore();
    }
    if (!m_expanded && m_current_profile >= 0 && m_current_profile < m_items.size()) {
        const profile_c *item = m_items[m_current_profile];
        painter.setPen(QColor(255, 255, 255, 153));
        painter.setFont(m_profiles->font());
        painter.drawText(QRectF(item->rect.right() + 16, 0, m_profiles->width() - 102, m_profiles->height()),
                         Qt::AlignLeft | Qt::AlignVCenter, item->name);
    }
}

void system_tray_device_fm_c::handle_profile_bar_event(QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        paint_profiles();
        return;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton || profile_animation_running())
            return;
        const QPointF at = press->position();
        for (profile_c *item : m_items) {
            if (!item->rect.contains(at))
                continue;
            if (m_expanded) {
                item->hovered = false;
                item->animate_ring(1.0);
                const int index = item->index;
                collapse_profiles();
                if (profile_mgr_i *profiles = profile_mgr())
                    profiles->set_current_profile(index);
                return;
            }
            if (item->index == m_current_profile) {
                expand_profiles();
                return;
            }
        }
        return;
    }
    if (event->type() == QEvent::MouseMove && m_expanded) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        for (profile_c *item : m_items) {
            const bool inside = item->rect.contains(at);
            if (inside && !item->hovered) {
                item->hovered = true;
                item->animate_ring(2.0);
            } else if (!inside && item->hovered) {
                item->hovered = false;
                item->animate_ring(1.0);
            }
        }
    }
}
