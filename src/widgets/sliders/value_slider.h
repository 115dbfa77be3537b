#pragma once
// What the gradient slider and the equaliser slider share: values kept as whole hundredths of the
// properties' units, snapping to the step, the round handle with its hover halo, and the floating
// value hint.
#include <QVariantAnimation>
#include <QWidget>

class SliderHint;

class value_slider_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double step READ step WRITE setStep)
    Q_PROPERTY(bool showHint READ show_hint WRITE set_show_hint)

public:
    double minimum() const { return m_minimum / 100.0; }
    void setMinimum(double value);
    double maximum() const { return m_maximum / 100.0; }
    void setMaximum(double value);
    double value() const { return m_value / 100.0; }
    double step() const { return m_step / 100.0; }
    /// A step of 0 or less snaps nothing.
    void setStep(double value);
    bool show_hint() const { return m_show_hint; }
    virtual void set_show_hint(bool on);

    SliderHint *hint() const { return m_hint; }
    int handle_state() const { return m_state; }
    virtual QPoint handle_centre() const = 0;

public Q_SLOTS:
    /// Snaps and clamps the value; repaints when it changed; no signal.
    void setValue(double value);

Q_SIGNALS:
    void currentValue(double);
    void valueChanged(double);
    void handleHovered();
    void handleLeaved();

protected:
    value_slider_c(QWidget *parent, int minimum, int maximum, int value);
    ~value_slider_c() override;

    /// The bounds that values keep to, in hundredths.
    virtual int lower_bound() const { return m_minimum; }
    virtual int upper_bound() const { return m_maximum; }
    /// `hundredths` moved to the step counted from the lower bound and clamped to the bounds.
    int snapped(int hundredths) const;

    /// The snapped value under a pointer.
    virtual int value_under(const QPoint &point) const = 0;
    /// Whether the point lies in the 16-pixel square of the handle.
    bool on_handle(const QPoint &point) const;
    /// Takes a value that the pointer chose and reports it.
    virtual void take_value(int hundredths);

    void grow_halo();
    void shrink_halo();
    /// The handle was entered or left: `handleHovered` or `handleLeaved`, and whatever else a slider
    /// tells its hint.
    virtual void handle_entered() { Q_EMIT handleHovered(); }
    virtual void handle_left() { Q_EMIT handleLeaved(); }
    void paint_handle(QPainter &painter, QPointF centre, const QColor &colour) const;

    /// On the handle a press starts a drag; on the track it jumps the value to the pointer.
    void mousePressEvent(QMouseEvent *event) override;
    /// Ends a drag and reports the value.
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    static constexpr int inset = 12;
    static constexpr int thickness = 25;
    static constexpr int hint_distance = 24;
    static constexpr int rest_halo = 16;

    int m_minimum;
    int m_maximum;
    int m_value;
    int m_step = 100;
    bool m_show_hint = true;
    SliderHint *m_hint = nullptr;
    /// 0 normal, 1 hovered, 2 dragging.
    int m_state = 0;

private Q_SLOTS:
    void animationValueChanged(const QVariant &value);

private:
    int m_halo = 16;
    QVariantAnimation *m_halo_animation = nullptr;
};
