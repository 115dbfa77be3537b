#pragma once
// The channel slider of the colour editors: a rounded bar from black to the slider colour with a
// ring-shaped picker that follows the pointer.
#include <QWidget>

class solid_color_slider_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor PickerColor READ picker_color WRITE set_picker_color)
    Q_PROPERTY(QColor SliderColor READ slider_color WRITE set_slider_color)
    Q_PROPERTY(double Value READ value WRITE set_value)
    Q_PROPERTY(double MaxValue READ max_value WRITE set_max_value)
    Q_PROPERTY(double MinValue READ min_value WRITE set_min_value)

public:
    explicit solid_color_slider_c(QWidget *parent = nullptr);

    QColor picker_color() const { return m_picker_color; }
    void set_picker_color(const QColor &colour);
    QColor slider_color() const { return m_slider_color; }
    void set_slider_color(const QColor &colour);
    double value() const { return m_value; }
    void set_value(double value);
    double max_value() const { return m_max; }
    void set_max_value(double value);
    double min_value() const { return m_min; }
    void set_min_value(double value);

    void animate_ring_width(double from, double to);
    double ring_width() const { return m_ring_width; }
    QRectF picker_rect() const;

Q_SIGNALS:
    void slider_value_changing(double f_value);
    void slider_value_changed(double f_value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double span() const { return width() - 28; }
    void value_from_x(double x);
    void update_picker_hover(const QPointF &at);

    QColor m_picker_color{0xFF, 0xFF, 0xFF};
    QColor m_slider_color{0x75, 0x38, 0xFF};
    double m_value = 255;
    double m_max = 255;
    double m_min = 0;
    bool m_pressed = false;
    bool m_hovered = false;
    double m_ring_width = 2;
    double m_radius = 7;
};
