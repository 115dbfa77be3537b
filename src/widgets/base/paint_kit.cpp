#include "widgets/base/paint_kit.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>

namespace kit {

namespace {

struct stop {
    double position;
    QRgb colour;
};

constexpr stop violet_pink[] = {
    {0, 0x7538FF},      {0.1241, 0x7538FF}, {0.237, 0x7938FB},  {0.3394, 0x7E39F7},
    {0.4318, 0x8539F1}, {0.5152, 0x8D3AEB}, {0.5901, 0x963AE3}, {0.6572, 0xA13BDA},
    {0.7173, 0xAB3CD1}, {0.7711, 0xB73DC7}, {0.8193, 0xC33EBD}, {0.8625, 0xCE3EB3},
    {0.9014, 0xDA3FAA}, {0.9369, 0xE540A0}, {0.9695, 0xF03E97}, {1, 0xFA428F},
};

} // namespace

QVariantAnimation *make_animation(QObject *parent, int ms)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    return animation;
}

void run_fixed(QVariantAnimation *animation, const QVariant &start, const QVariant &end)
{
    animation->setStartValue(start);
    animation->setEndValue(end);
    animation->start(QAbstractAnimation::KeepWhenStopped);
}

QRectF inset_rect(const QWidget *widget)
{
    QRectF rect(widget->rect());
    return {1, 1, rect.width() - 2, rect.height() - 2};
}

QString elide_text_to_width(const QFontMetrics &metrics, const QString &text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    int sum = 0;
    qsizetype cut = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        sum += metrics.horizontalAdvance(text.at(i));
        if (sum >= width) {
            cut = i;
            break;
        }
    }
    if (cut < 2)
        return {};
    return text.left(cut - 2) + QStringLiteral("...");
}

void draw_pill(QPainter &painter, const QRectF &rect)
{
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2, Qt::AbsoluteSize);
}

QPixmap tinted(const QPixmap &source, const QColor &colour)
{
    if (source.isNull())
        return {};
    const QString key = QStringLiteral("kit-tint-%1-%2").arg(source.cacheKey()).arg(colour.rgba(), 8, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
    }
    cached = QPixmap::fromImage(image);
    cached.setDevicePixelRatio(source.devicePixelRatio());
    QPixmapCache::insert(key, cached);
    return cached;
}

QPixmap picture(const QString &path)
{
    QPixmap pixmap;
    if (path.isEmpty())
        return pixmap;
    const bool sharp = qApp && qApp->devicePixelRatio() > 1;
    const QString key = (sharp ? QStringLiteral("kit-picture@2x-") : QStringLiteral("kit-picture-")) + path;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const int dot = path.lastIndexOf(u'.');
    const QString doubled = dot > path.lastIndexOf(u'/') ? path.left(dot) + u"@2x" + path.mid(dot) : QString();
    if (sharp && !doubled.isEmpty() && QFile::exists(doubled) && pixmap.load(doubled))
        pixmap.setDevicePixelRatio(2);
    if (!pixmap.isNull() || pixmap.load(path))
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap fitted(const QPixmap &source, const QSize &box)
{
    if (source.isNull())
        return source;
    const qreal ratio = source.devicePixelRatio();
    QPixmap scaled = source.scaled(box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

QImage tinted_image(const QPixmap &source, const QColor &colour)
{
    return tinted(source, colour).toImage();
}

QLinearGradient widget_gradient(const QWidget *widget, double x1, double y1, double x2, double y2)
{
    const double w = widget->width();
    const double h = widget->height();
    return QLinearGradient(x1 * w, y1 * h, x2 * w, y2 * h);
}

void paint_slider_handle(QPainter &painter, QPointF centre, bool hovered, int halo_size, const QColor &handle)
{
    painter.setPen(Qt::NoPen);
    if (hovered) {
        painter.setBrush(QColor(0x4C, 0x51, 0x56, 64));
        painter.drawEllipse(centre, halo_size / 2.0, halo_size / 2.0);
    }
    painter.setBrush(handle);
    painter.drawEllipse(centre, 8.0, 8.0);
}

QGradientStops violet_pink_stops()
{
    QGradientStops stops;
    for (const auto &s : violet_pink)
        stops.append({s.position, QColor::fromRgb(s.colour)});
    return stops;
}

void set_bar_stops(QGradient &gradient, const QColor &start, const QColor &end, const QColor &fixed_start,
                   const QColor &fixed_end)
{
    if (start == fixed_start && end == fixed_end) {
        gradient.setStops(violet_pink_stops());
        return;
    }
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
}

}
