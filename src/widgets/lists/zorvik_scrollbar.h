#pragma once
// The thin scroll bar of every scrolling form: a rounded handle on a transparent groove, no arrow
// buttons; the handle fades on hover and press and swells while pressed.
#include <QScrollBar>
#include <QVariantAnimation>

class zorvik_scrollbar_c : public QScrollBar {
    Q_OBJECT
    Q_PROPERTY(int ScrollbarWidth READ scrollbar_width WRITE set_scrollbar_width)
    Q_PROPERTY(int LeftMargins READ left_margins WRITE set_left_margins)
    Q_PROPERTY(int TopMargins READ top_margins WRITE set_top_margins)
    Q_PROPERTY(int RightMargins READ right_margins WRITE set_right_margins)
    Q_PROPERTY(int BottomMargins READ bottom_margins WRITE set_bottom_margins)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor PressColor READ press_color WRITE set_press_color)
    Q_PROPERTY(QColor GrooveColor READ groove_color WRITE set_groove_color)

public:
    explicit zorvik_scrollbar_c(QWidget *parent = nullptr);
    ~zorvik_scrollbar_c() override;

    int scrollbar_width() const { return m_width; }
    void set_scrollbar_width(int width) { set_geometry_value(m_width, width); }
    int left_margins() const { return m_left; }
    void set_left_margins(int margin) { set_geometry_value(m_left, margin); }
    int top_margins() const { return m_top; }
    void set_top_margins(int margin) { set_geometry_value(m_top, margin); }
    int right_margins() const { return m_right; }
    void set_right_margins(int margin) { set_geometry_value(m_right, margin); }
    int bottom_margins() const { return m_bottom; }
    void set_bottom_margins(int margin) { set_geometry_value(m_bottom, margin); }
    QColor normal_color() const { return m_normal_color; }
    void set_normal_color(const QColor &colour) { m_normal_color = colour; }
    QColor hover_color() const { return m_hover_color; }
    void set_hover_color(const QColor &colour) { m_hover_color = colour; }
    QColor press_color() const { return m_press_color; }
    void set_press_color(const QColor &colour) { m_press_color = colour; }
    QColor groove_color() const { return m_groove_color; }
    void set_groove_color(const QColor &colour) { m_groove_color = colour; }

    void apply_style_sheet();

    QColor handle_color() const { return m_handle_color; }
    double full_press_growth() const { return m_full_growth; }
    double press_growth() const { return m_growth; }

public Q_SLOTS:
    void handle_animation_valueChanged(const QVariant &value);
    void press_animation_valueChanged(const QVariant &value);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void sliderChange(SliderChange change) override;
    bool event(QEvent *event) override;

private:
    void set_geometry_value(int &member, int value);
    void compute_growth();
    void follow_orientation();

    int m_width = 12;
    int m_left = 0;
    int m_top = 3;
    int m_right = 0;
    int m_bottom = 3;
    QColor m_normal_color{0x4D, 0x50, 0x53};
    QColor m_hover_color{0xA0, 0xA1, 0xA3};
    QColor m_press_color{0xFF, 0xFF, 0xFF};
    QColor m_groove_color{Qt::transparent};
    QColor m_handle_color{0x4D, 0x50, 0x53};
    double m_growth = 0;
    double m_full_growth = 0;
    Qt::Orientation m_orientation = Qt::Horizontal;
    QVariantAnimation *m_handle_animation = nullptr;
    QVariantAnimation *m_press_animation = nullptr;
};
