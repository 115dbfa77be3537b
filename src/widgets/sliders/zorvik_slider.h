#pragma once
// The horizontal value slider: a violet-to-pink filled track up to a white handle, a halo under the
// pointer and a floating value hint. Values are kept as whole hundredths.
#include <QVariantAnimation>
#include <QWidget>

class SliderHint;

class zorvik_slider_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double step READ step WRITE setStep)
    Q_PROPERTY(QColor start_color READ start_color WRITE set_start_color)
    Q_PROPERTY(QColor end_color READ end_color WRITE set_end_color)
    Q_PROPERTY(bool showHint READ show_hint WRITE set_show_hint)

public:
    explicit zorvik_slider_c(QWidget *parent = nullptr);
    ~zorvik_slider_c() override;

    double minimum() const { return m_minimum / 100.0; }
    void setMinimum(double value);
    void set_minimum(double value) { setMinimum(value); }
    double maximum() const { return m_maximum / 100.0; }
    void setMaximum(double value);
    void set_maximum(double value) { setMaximum(value); }
    double value() const { return m_value / 100.0; }
    double step() const { return m_step / 100.0; }
    /// A step of 0 or less snaps nothing.
    void setStep(double value);
    QColor start_color() const { return m_start_color; }
    void set_start_color(const QColor &colour) { m_start_color = colour; }
    QColor end_color() const { return m_end_color; }
    void set_end_color(const QColor &colour) { m_end_color = colour; }
    bool show_hint() const { return m_show_hint; }
    void set_show_hint(bool on);

    /// An extra bound inside the range that values keep to while it is on; a new limit pushes the
    /// other one. Neither re-clamps the current value nor changes the drawn track.
    void set_upper_limit(bool on, double value);
    void set_lower_limit(bool on, double value);

    /// Snaps a value in hundredths to the step from the lower bound and clamps it to the bounds.
    int snap_value(double hundredths) const;

    SliderHint *hint() const { return m_hint; }
    int handle_state() const { return m_state; }
    QPoint handle_centre() const;

public Q_SLOTS:
    void setValue(double value);

Q_SIGNALS:
    void currentValue(double);
    void valueChanged(double);
    void handleHovered();
    void handleLeaved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void animationValueChanged(const QVariant &value);
    void setHintValue(double value);

private:
    int lower_bound() const { return m_lower_on ? m_lower : m_minimum; }
    int upper_bound() const { return m_upper_on ? m_upper : m_maximum; }
    int value_at(int x) const;
    bool on_handle(const QPoint &point) const;
    void take_value(int hundredths);

    int m_minimum = 0;
    int m_maximum = 9900;
    int m_value = 100;
    int m_step = 100;
    bool m_upper_on = false;
    int m_upper = 9900;
    bool m_lower_on = false;
    int m_lower = 0;
    QColor m_start_color{0x75, 0x38, 0xFF};
    QColor m_end_color{0xFA, 0x42, 0x8F};
    bool m_show_hint = true;
    SliderHint *m_hint = nullptr;
    int m_state = 0;
    int m_halo = 16;
    QVariantAnimation *m_halo_animation = nullptr;
};
