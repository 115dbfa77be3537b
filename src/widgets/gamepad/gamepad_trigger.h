#pragma once
// A read-only view of an analog trigger: a vertical scale of ticks, a gradient column that rises
// with the value, and a value line.
#include "widgets/base/paint_kit.h"

#include <QTimer>
#include <QWidget>

class gamepad_trigger_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Margin READ margin WRITE set_margin)
    Q_PROPERTY(int TriggerMax READ trigger_max WRITE set_trigger_max)
    Q_PROPERTY(int TriggerMin READ trigger_min WRITE set_trigger_min)
    Q_PROPERTY(int TriggerStep READ trigger_step WRITE set_trigger_step)
    Q_PROPERTY(int TriggerValue READ trigger_value WRITE set_trigger_value)
    Q_PROPERTY(QColor ScaleColor READ scale_color WRITE set_scale_color)
    Q_PROPERTY(QColor ValueColor READ value_color WRITE set_value_color)
    Q_PROPERTY(QColor RangeStartColor READ range_start_color WRITE set_range_start_color)
    Q_PROPERTY(QColor RangeEndColor READ range_end_color WRITE set_range_end_color)

public:
    explicit gamepad_trigger_c(QWidget *parent = nullptr);
    ~gamepad_trigger_c() override;

    double margin() const { return m_margin; }
    void set_margin(double margin) { m_margin = margin; }
    int trigger_max() const { return m_max; }
    void set_trigger_max(int value) { m_max = quint16(value); }
    int trigger_min() const { return m_min; }
    void set_trigger_min(int value) { m_min = quint16(value); }
    int trigger_step() const { return m_step; }
    void set_trigger_step(int value) { m_step = quint16(value); }
    int trigger_value() const { return m_value; }
    void set_trigger_value(int value) { kit::store_update(this, m_value, quint16(value)); }
    QColor scale_color() const { return m_scale; }
    void set_scale_color(const QColor &colour) { kit::store_update(this, m_scale, colour); }
    QColor value_color() const { return m_value_color; }
    void set_value_color(const QColor &colour) { kit::store_update(this, m_value_color, colour); }
    QColor range_start_color() const { return m_range_start; }
    void set_range_start_color(const QColor &colour) { kit::store_update(this, m_range_start, colour); }
    QColor range_end_color() const { return m_range_end; }
    void set_range_end_color(const QColor &colour) { kit::store_update(this, m_range_end, colour); }

    /// The y of the value line.
    double value_y() const;
    /// How many ticks the scale draws.
    int tick_count() const;
    /// The value at the refresh timer's last repaint. Every 10 ms the timer repaints a visible view
    /// whose value moved since.
    int last_painted_value() const { return m_last_painted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_margin = 5;
    quint16 m_max = 1023;
    quint16 m_min = 0;
    quint16 m_step = 50;
    quint16 m_value = 50;
    QColor m_scale{255, 255, 255, 153};
    QColor m_value_color{0x75, 0x38, 0xFF};
    QColor m_range_start{0x75, 0x38, 0xFF, 64};
    QColor m_range_end{0x46, 0x22, 0x99, 64};
    quint16 m_last_painted = 0;
    QTimer *m_refresh = nullptr;
};
