#pragma once
// The equaliser band slider: vertical by default, its active segment runs from a start value to
// the handle in a violet-to-pink ramp; a double click returns the handle to the start value.
// Values are kept as whole hundredths; every signal carries them in the properties' units.
#include "widgets/sliders/value_slider.h"

#include <QGradientStops>

class eq_slider_c : public value_slider_c {
    Q_OBJECT
    Q_PROPERTY(double start_value READ start_value WRITE set_start_value)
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

    double start_value() const { return m_start / 100.0; }
    void set_start_value(double value);
    void set_show_hint(bool on) override;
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
    QPoint handle_centre() const override;

Q_SIGNALS:
    void hintValue(double);
    void hintHovered();
    void hintLeaved();

protected:
    int value_under(const QPoint &point) const override;
    void take_value(int hundredths) override;
    void handle_entered() override;
    void handle_left() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void setHintValue(double value);

private:
    int axis_length() const;
    int position_of(int hundredths) const;
    void apply_size_rule();

    int m_start = 0;
    bool m_any_location = false;
    bool m_dot_line = true;
    bool m_show_handle = true;
    bool m_vertical = true;
    bool m_start_middle = true;
    bool m_upside_down_value = true;
    bool m_upside_down_hint = false;
    QColor m_disabled_color{0x40, 0x40, 0x40};
    QColor m_handle_color{Qt::white};
    QList<QMetaObject::Connection> m_hint_links;
};
