#include "quickdeck/keys/color_chevron_button.h"

#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"

#include <QFile>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int hover_ms = 200;
constexpr int swatch = 30;
constexpr double hover_gap = 1.2, rest_gap = 0.0;
constexpr double hover_chevron = 1.0, rest_chevron = 0.5;
constexpr double disabled_opacity = 0.2;

QVariantAnimation *make_animation(QObject *parent)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(hover_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    return animation;
}
} // namespace

color_chevron_button_c::color_chevron_button_c(QWidget *parent)
    : QAbstractButton(parent), m_ring_animation(make_animation(this)), m_chevron_animation(make_animation(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(m_ring_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_ring_gap = value.toDouble();
        if (isVisible())
            update();
    });
    connect(m_chevron_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_chevron_opacity = value.toDouble();
        if (isVisible())
            update();
    });
    m_chevron = kit::picture(QStringLiteral("://resource/chev-right.png")).toImage();
    setMouseTracking(true);
}

color_chevron_button_c::~color_chevron_button_c()
{
    delete m_ring_animation;
    delete m_chevron_animation;
}

void color_chevron_button_c::set_color(const QColor &color)
{
    m_color = color;
    if (isVisible())
        repaint();
}

void color_chevron_button_c::set_chevron_image(const QString &path)
{
    const QPixmap loaded = kit::picture(path);
    if (!loaded.isNull())
        m_chevron = loaded.toImage();
}

void color_chevron_button_c::enterEvent(QEnterEvent *event)
{
    if (isEnabled()) {
        run_value_animation(m_ring_animation, m_ring_gap, hover_gap);
        run_value_animation(m_chevron_animation, m_chevron_opacity, hover_chevron);
    }
    QAbstractButton::enterEvent(event);
}

void color_chevron_button_c::leaveEvent(QEvent *event)
{
    if (isEnabled()) {
        run_value_animation(m_ring_animation, m_ring_gap, rest_gap);
        run_value_animation(m_chevron_animation, m_chevron_opacity, rest_chevron);
    }
    QAbstractButton::leaveEvent(event);
}

void color_chevron_button_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    if (!isEnabled())
        painter.setOpacity(disabled_opacity);

    const QRectF box = QRectF(0, (height() - swatch) / 2, swatch, swatch).adjusted(1, 1, -1, -1);
    const QPointF centre = box.center();
    auto pen = [](const QColor &colour) { return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); };
    if (m_ring_gap > 0) {
        painter.setPen(pen(QColor(255, 255, 255, 255)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, box.height() / 2, box.height() / 2);
    }
    QRectF outline = box.adjusted(m_ring_gap, m_ring_gap, -m_ring_gap, -m_ring_gap);
    outline.moveCenter(centre);
    painter.setPen(pen(m_color));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, outline.height() / 2, outline.height() / 2);

    const QRectF disc = box.adjusted(3, 3, -3, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(disc, disc.height() / 2, disc.height() / 2);

    if (!m_chevron.isNull()) {
        QImage tinted = m_chevron.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), QColor(255, 255, 255, int(m_chevron_opacity * 255)));
        }
        const QSize shown = kit::shown_size(tinted);
        const QPointF at(width() - shown.width(), centre.y() - shown.height() / 2.0);
        painter.drawImage(at, tinted);
    }
    if (!isEnabled())
        painter.setOpacity(1);
    painter.restore();
}
