#pragma once
// The equaliser band slider: vertical by default, its active segment runs from a start value to
// the handle in a violet-to-pink ramp; a double click returns the handle to the start value.
// Values are kept as whole hundredths; every signal carries them in the properties' units.
#include <QGradientStops>
#include <QVariantAnimation>
#include <QWidget>

class SliderHint;

class eq_slider_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double start_value READ start_value WRITE set_start_value)
    Q_PROPERTY(double step READ step WRITE setStep)
    Q_PROPERTY(bool showHint READ show_hint WRITE set_show_hint)
    Q_PROPERTY(bool showHintAnyLocation READ show_hint_any_location WRITE set_show_hint_any_location)
    Q_PROPERTY(bool showDotLine READ show_dot_line WRITE set_show_dot_line)
    Q_PROPERTY(bool showHandle READ show_handle WRITE set_show_handle)
    Q_PROPERTY(bool vertical READ vertical WRITE set_vertical)
    Q_PROPERTY(bool start_middle READ start_middle WRITE set_start_middle)
    Q_PROPERTY(bool upside_down_value READ upside_down_value WRITE set_upside_down_value)
    Q_PROPERTY(bool upside_down_hint READ upside_down_hint WRITE set_upside_down_hint)
    Q_PROPERTY(QColor disabledColor READ disabled_color WRITE set_disabled_color)

public:
    explicit eq_slider_c(QWidget *parent = nullptr);
    ~eq_slider_c() override;

    double minimum() const { return m_minimum / 100.0; }
    void setMinimum(double value);
    double maximum() const { return m_maximum / 100.0; }
    void setMaximum(double value);
    double value() const { return m_value / 100.0; }
    double start_value() const { return m_start / 100.0; }
    void set_start_value(double value);
    double step() const { return m_step / 100.0; }
    /// A step of 0 or less snaps nothing.
    void setStep(double value);
    bool show_hint() const { return m_show_hint; }
    void set_show_hint(bool on);
    bool show_hint_any_location() const { return m_any_location; }
    void set_show_hint_any_location(bool on);
    bool show_dot_line() const { return m_dot_line; }
    void set_show_dot_line(bool on);
    bool show_handle() const { return m_show_handle; }
    void set_show_handle(bool on);
    bool vertical() const { return m_vertical; }
    void set_vertical(bool on);
    bool start_middle() const { return m_start_middle; }
    void set_start_middle(bool on) { m_start_middle = on; }
    bool upside_down_value() const { return m_upside_down_value; }
    void set_upside_down_value(bool on);
    bool upside_down_hint() const { return m_upside_down_hint; }
    void set_upside_down_hint(bool on);
    QColor disabled_color() const { return m_disabled_color; }
    void set_disabled_color(const QColor &colour) { m_disabled_color = colour; }

    /// The active segment's ramp, as its stops end up ordered.
    QGradientStops gradient_stops() const;
    QPoint handle_centre() const;
    int handle_state() const { return m_state; }
    SliderHint *hint() const { return m_hint; }

public Q_SLOTS:
    void setValue(double value);

Q_SIGNALS:
    void currentValue(double);
    void valueChanged(double);
    void handleHovered();
    void handleLeaved();
    void hintValue(double);
    void hintHovered();
    void hintLeaved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void animationValueChanged(const QVariant &value);
    void setHintValue(double value);

private:
    int snapped_clamped(int hundredths) const;
    int axis_length() const;
    int position_of(int hundredths) const;
    int value_under(const QPoint &point) const;
    bool on_handle(const QPoint &point) const;
    void apply_size_rule();
    void grow_halo();
    void shrink_halo();
    void take_value(int hundredths);

    int m_minimum = -9900;
    int m_maximum = 9900;
    int m_value = 0;
    int m_start = 0;
    int m_step = 100;
    bool m_show_hint = true;
    bool m_any_location = false;
    bool m_dot_line = true;
    bool m_show_handle = true;
    bool m_vertical = true;
    bool m_start_middle = true;
    bool m_upside_down_value = true;
    bool m_upside_down_hint = false;
    QColor m_disabled_color{0x40, 0x40, 0x40};
    QColor m_handle_color{Qt::white};
    SliderHint *m_hint = nullptr;
    int m_state = 0;
    int m_halo = 16;
    QVariantAnimation *m_halo_animation = nullptr;
    QList<QMetaObject::Connection> m_hint_links;
};
