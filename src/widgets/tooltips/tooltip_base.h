#pragma once
// What every tooltip of the suite shares: a target widget it points at, the side and arrow
// alignment, the dark bubble with its arrow, and showing on the target's Enter without taking
// activation, closing on its Leave or when it hides.
#include "widgets/forms/form_base.h"

#include <QPointer>
#include <QWidget>

class tooltip_base_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    /// The arrow and the band around the bubble, in pixels.
    struct arrow_metrics {
        int width;
        int height;
        int offset;
        int shadow;
    };

    /// Watches `target` (null allowed); `side` is a Qt::Edge, `alignment` the arrow's place along it.
    void set_target(QWidget *target, int side, int alignment);
    void set_background_color(const QColor &colour);
    QColor background_color() const { return m_background; }
    QWidget *target() const { return m_target; }
    int side() const { return m_side; }
    int alignment() const { return m_alignment; }
    const arrow_metrics &metrics() const { return m_arrow; }

    /// Lays out, moves next to the target and shows without taking activation.
    void show_at_target();

    /// The body of a bubble `bubble` on `side`; empty for a side outside the four edges.
    static QRect body_rect(const QRect &bubble, int side, int arrow_height);
    /// Where the arrow's base starts along a side `length` long.
    static int arrow_start(int length, int alignment, int arrow_width, int offset);

protected:
    tooltip_base_c(QWidget *parent, Qt::WindowFlags flags, arrow_metrics arrow);
    ~tooltip_base_c() override;

    /// The window's top-left corner for a target at `target` (global coordinates).
    virtual QPoint placement(const QRect &target) const = 0;
    /// The target was entered; shows by default.
    virtual void target_entered() { show_at_target(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

    void paint_body(QPainter &painter, const QRect &bubble) const;
    /// The arrow on its side of `bubble`. On the top and left sides its tip lies on the bubble's last
    /// pixel, or with `to_far_edge` on the edge past it (the bubbles without a shadow band).
    void paint_arrow(QPainter &painter, const QRect &bubble, bool to_far_edge = false) const;
    /// Placement of the arrow's tip on the target's centre line, for bubbles without a shadow band.
    QPoint exact_placement(const QRect &target) const;

    QPointer<QWidget> m_target;
    int m_side = Qt::TopEdge;
    int m_alignment = Qt::AlignCenter;
    QColor m_background{18, 21, 26};
    const arrow_metrics m_arrow;
};
