#pragma once
// The horizontal value slider: a violet-to-pink filled track up to a white handle, a halo under the
// pointer and a floating value hint.
#include "widgets/sliders/value_slider.h"

class zorvik_slider_c : public value_slider_c {
    Q_OBJECT
    Q_PROPERTY(QColor start_color READ start_color WRITE set_start_color)
    Q_PROPERTY(QColor end_color READ end_color WRITE set_end_color)

public:
    explicit zorvik_slider_c(QWidget *parent = nullptr);

    QColor start_color() const { return m_start_color; }
    void set_start_color(const QColor &colour) { m_start_color = colour; }
    QColor end_color() const { return m_end_color; }
    void set_end_color(const QColor &colour) { m_end_color = colour; }

    /// An extra bound inside the range that values keep to while it is on; a new limit pushes the
    /// other one. Neither re-clamps the current value nor changes the drawn track.
    void set_upper_limit(bool on, double value);
    void set_lower_limit(bool on, double value);

    /// Snaps a value in hundredths to the step from the lower bound and clamps it to the bounds.
    int snap_value(double hundredths) const { return snapped(int(hundredths)); }
    QPoint handle_centre() const override;

protected:
    int lower_bound() const override { return m_lower_on ? m_lower : m_minimum; }
    int upper_bound() const override { return m_upper_on ? m_upper : m_maximum; }

    int value_under(const QPoint &point) const override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void setHintValue(double value);

private:
    bool m_upper_on = false;
    int m_upper = 9900;
    bool m_lower_on = false;
    int m_lower = 0;
    QColor m_start_color{0x75, 0x38, 0xFF};
    QColor m_end_color{0xFA, 0x42, 0x8F};
};
