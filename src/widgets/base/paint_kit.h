#pragma once
// What every self-painted widget of the toolkit shares: named durations, repainting, pills, tinting
// and the violet-to-pink bar gradient.
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPixmap>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

namespace kit {

/// Durations of the toolkit's animations, in milliseconds.
inline constexpr int duration_ms = 200;
inline constexpr int quick_ms = 100;
inline constexpr int stretch_ms = 250;
inline constexpr int hint_fade_ms = 300;
inline constexpr int spin_ms = 1200;

/// Repaints at once (not queued) while the widget is visible.
inline void repaint_now(QWidget *widget)
{
    if (widget->isVisible())
        widget->repaint();
}

inline void update_visible(QWidget *widget)
{
    if (widget->isVisible())
        widget->update();
}

/// The "store and repaint" setter.
template <class T, class V>
void store(QWidget *widget, T &member, V &&value)
{
    member = std::forward<V>(value);
    repaint_now(widget);
}

/// Stores and schedules a repaint while the widget is visible (the controller views, which follow
/// readings many times a second).
template <class T, class V>
void store_update(QWidget *widget, T &member, V &&value)
{
    member = std::forward<V>(value);
    update_visible(widget);
}

/// `colour` with its alpha replaced.
inline QColor with_alpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

/// A linear animation of `ms` owned by `parent`.
QVariantAnimation *make_animation(QObject *parent, int ms = duration_ms);

/// Sets both ends and starts without stopping first: a running animation keeps its clock and takes
/// the new ends from its current time on.
void run_fixed(QVariantAnimation *animation, const QVariant &start, const QVariant &end);

/// The widget's rectangle made 2 pixels narrower and lower and moved to (1, 1).
QRectF inset_rect(const QWidget *widget);

/// `text` when it fits in `width` pixels; otherwise its characters are summed from the start and,
/// where the sum first reaches the width at index k, the first k - 2 of them followed by "..."
/// (empty when k < 2).
QString elide_text_to_width(const QFontMetrics &metrics, const QString &text, int width);

/// A rounded rectangle whose radii are half its height.
void draw_pill(QPainter &painter, const QRectF &rect);

/// `source` where every pixel takes `colour` and keeps its own alpha. Tinted copies are cached, so
/// painting the same picture in the same colour again costs a lookup.
QPixmap tinted(const QPixmap &source, const QColor &colour);
QImage tinted_image(const QPixmap &source, const QColor &colour);

/// The picture at `path`, loaded once and then taken from the cache; null when it does not load. On a
/// screen of device pixel ratio above 1 it is the "@2x" rendering beside `path` where there is one, at
/// ratio 2, so that it shows as sharp as the text.
QPixmap picture(const QString &path);

/// The size a picture covers on the widget: its pixels over its device pixel ratio.
inline QSize shown_size(const QPixmap &picture)
{
    return picture.deviceIndependentSize().toSize();
}
inline QSize shown_size(const QImage &picture)
{
    return picture.deviceIndependentSize().toSize();
}

/// `source` scaled smoothly to fit in `box` (in the widget's pixels), keeping its aspect ratio and
/// the sharpness of a picture of a higher device pixel ratio.
QPixmap fitted(const QPixmap &source, const QSize &box);

/// The 16 stops of the violet-to-pink ramp, from its violet end at 0 to its pink end at 1.
QGradientStops violet_pink_stops();

/// Fills `gradient` with the 16-stop violet-to-pink ramp when the pair equals the widget's fixed
/// pair, else with the two colours.
void set_bar_stops(QGradient &gradient, const QColor &start, const QColor &end, const QColor &fixed_start,
                   const QColor &fixed_end);

/// A linear gradient whose ends are given as fractions of the widget's size (stretched over it).
QLinearGradient widget_gradient(const QWidget *widget, double x1, double y1, double x2, double y2);

/// The round white handle of the value sliders, with its grey halo while hovered.
void paint_slider_handle(QPainter &painter, QPointF centre, bool hovered, int halo_size, const QColor &handle);

/// Half of an int, truncated toward zero.
constexpr int half(int value)
{
    return value / 2;
}

}
