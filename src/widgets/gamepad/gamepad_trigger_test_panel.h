#pragma once
// The trigger test: a framed bar fills from the bottom with the trigger's travel, and the panel
// reports when the trigger reaches its maximum.
#include "widgets/base/paint_kit.h"

#include <QWidget>

class gamepad_trigger_test_panel_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Margin READ margin WRITE set_margin)
    Q_PROPERTY(int BorderWidth READ border_width WRITE set_border_width)
    Q_PROPERTY(int TriggerMax READ trigger_max WRITE set_trigger_max)
    Q_PROPERTY(int TriggerMin READ trigger_min WRITE set_trigger_min)
    Q_PROPERTY(int TriggerStep READ trigger_step WRITE set_trigger_step)
    Q_PROPERTY(int TriggerValue READ trigger_value WRITE set_trigger_value)
    Q_PROPERTY(QColor RangeStartColor READ range_start_color WRITE set_range_start_color)
    Q_PROPERTY(QColor RangeEndColor READ range_end_color WRITE set_range_end_color)
    Q_PROPERTY(QColor BorderColor READ border_color WRITE set_border_color)

public:
    explicit gamepad_trigger_test_panel_c(QWidget *parent = nullptr);

    double margin() const { return m_margin; }
    void set_margin(double margin) { m_margin = margin; }
    int border_width() const { return m_border_width; }
    void set_border_width(int width) { kit::store_update(this, m_border_width, quint16(width)); }
    int trigger_max() const { return m_max; }
    void set_trigger_max(int value) { kit::store_update(this, m_max, quint16(value)); }
    int trigger_min() const { return m_min; }
    void set_trigger_min(int value) { kit::store_update(this, m_min, quint16(value)); }
    int trigger_step() const { return m_step; }
    void set_trigger_step(int value) { kit::store_update(this, m_step, quint16(value)); }
    int trigger_value() const { return m_value; }
    /// Reports the end of travel on every set at or above the maximum.
    void set_trigger_value(int value);
    QColor range_start_color() const { return m_range_start; }
    void set_range_start_color(const QColor &colour) { kit::store_update(this, m_range_start, colour); }
    QColor range_end_color() const { return m_range_end; }
    void set_range_end_color(const QColor &colour) { kit::store_update(this, m_range_end, colour); }
    QColor border_color() const { return m_border; }
    void set_border_color(const QColor &colour) { kit::store_update(this, m_border, colour); }

    bool finished() const { return m_finished; }
    /// The filled fraction of the bar, 0 ... 1.
    double fill_fraction() const;

Q_SIGNALS:
    void boundary_process_finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_margin = 5;
    quint16 m_border_width = 82;
    quint16 m_max = 1023;
    quint16 m_min = 0;
    quint16 m_step = 50;
    quint16 m_value = 50;
    QColor m_range_start{0x66, 0x0B, 0xFD, 153};
    QColor m_range_end{0x66, 0x0B, 0xFD, 102};
    QColor m_border{0x75, 0x38, 0xFF};
    bool m_finished = false;
};
