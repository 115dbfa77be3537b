#pragma once
// One saved colour as a round swatch: the colour with its brightness, its place in the view that
// draws it, and the ring and radius that animate on hover and selection.
#include <QColor>
#include <QObject>
#include <QRect>

class QPainter;
class QVariantAnimation;
class QWidget;

class saved_color_c : public QObject {
public:
    static constexpr int animation_ms = 200;

    /// `view` is repainted on every animation step; it owns the swatch.
    explicit saved_color_c(QWidget *view);

    QColor color() const { return m_color; }
    void set_color(const QColor &color) { m_color = color; }
    int brightness() const { return m_brightness; }
    void set_brightness(int brightness) { m_brightness = qBound(0, brightness, 255); }
    /// The colour as RGB with the brightness as alpha, as it travels between forms.
    QColor rgb_with_brightness() const;
    void set_center(int x, int y)
    {
        m_center_x = x;
        m_center_y = y;
    }
    QPoint center() const { return {m_center_x, m_center_y}; }
    QColor ring_color() const { return m_ring_color; }
    void set_ring_color(const QColor &color) { m_ring_color = color; }
    double radius() const { return m_radius; }
    bool selected() const { return m_selected; }
    void set_selected(bool on) { m_selected = on; }
    bool hovered() const { return m_hovered; }
    void set_hovered(bool on) { m_hovered = on; }
    /// The square around the disc, for the mouse.
    QRect hit_rect() const;

    void hover_in();
    void hover_out();
    void show_selected();
    void show_unselected();

    /// Draws the swatch; `alpha_factor` dims it in a disabled view.
    void paint(QPainter &painter, double alpha_factor = 1.0) const;

private:
    void animate_to(const QColor &ring, double radius);

    QVariantAnimation *m_ring_animation;
    QVariantAnimation *m_radius_animation;
    QWidget *m_view;
    QColor m_color{Qt::white};
    int m_brightness = 255;
    int m_center_x = 0;
    int m_center_y = 0;
    QColor m_ring_color{255, 255, 255, 0};
    double m_radius = 10.0;
    bool m_selected = false;
    bool m_hovered = false;
};

/// A white picture centred on `target`, black over light hues and greys, white over the others.
void paint_mark(QPainter &painter, const QRectF &target, const QString &picture, const QColor &under);

inline const QString check_mark_picture = QStringLiteral(":/resource/graphic/icons/checkmark.png");
