#pragma once
// The on/off switch: a rounded track whose colour shows the state and a round knob that slides to
// the on or off end, grows under the pointer and throws a soft shadow.
#include <QVariantAnimation>
#include <QWidget>

class zorvik_switch_box_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BackgroundColorOn READ background_color_on WRITE set_background_color_on)
    Q_PROPERTY(QColor BackgroundColorOff READ background_color_off WRITE set_background_color_off)
    Q_PROPERTY(QColor BackgroundColorDisabled READ background_color_disabled WRITE set_background_color_disabled)
    Q_PROPERTY(QColor IndicatorColor READ indicator_color WRITE set_indicator_color)
    Q_PROPERTY(int style READ style_value WRITE set_style)
    Q_PROPERTY(bool checked READ is_checked WRITE set_checked_immediately)

public:
    explicit zorvik_switch_box_c(QWidget *parent = nullptr);
    ~zorvik_switch_box_c() override;

    QColor background_color_on() const { return m_on_color; }
    void set_background_color_on(const QColor &colour);
    QColor background_color_off() const { return m_off_color; }
    void set_background_color_off(const QColor &colour);
    QColor background_color_disabled() const { return m_disabled_color; }
    void set_background_color_disabled(const QColor &colour);
    QColor indicator_color() const { return m_indicator_color; }
    void set_indicator_color(const QColor &colour);
    /// Named apart from QWidget::style(), which it would otherwise hide.
    int style_value() const { return m_style; }
    void set_style(int style);
    bool is_checked() const { return m_checked; }
    /// Sets the state, the track colour and the knob at once, without the signal.
    void set_checked_immediately(bool checked);

    QPointF knob_centre() const { return m_knob; }
    double knob_radius() const { return m_radius; }
    double normal_knob_radius() const { return m_normal_radius; }
    double hover_knob_radius() const { return m_hover_radius; }
    QColor current_background() const { return m_background; }

Q_SIGNALS:
    void checkedStatusChanged(bool onoff);

public Q_SLOTS:
    /// Sets the state and runs the colour and knob to it, without the signal.
    void set_checked(bool flag);
    void color_Animation_valueChanged(const QVariant &value);
    void pos_Animation_valueChanged(const QVariant &value);
    void hover_Animation_valueChanged(const QVariant &value);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor target_color() const { return m_checked ? m_on_color : m_off_color; }
    QPointF target_position() const;
    void animate_to_state();

    QColor m_on_color{0x75, 0x38, 0xFF, 255};
    QColor m_off_color{255, 255, 255, 64};
    QColor m_disabled_color{255, 255, 255, 64};
    QColor m_indicator_color{255, 255, 255, 255};
    int m_style = 0;
    bool m_checked = false;
    int m_corner_radius = 8;
    double m_radius = 8.0;
    double m_normal_radius = 8.0;
    double m_hover_radius = 9.0;
    QPointF m_on_position;
    QPointF m_off_position;
    QPointF m_knob;
    QColor m_background{0xC5, 0xC8, 0xCE, 255};
    bool m_hovered = false;
    QVariantAnimation *m_color_animation = nullptr;
    QVariantAnimation *m_pos_animation = nullptr;
    QVariantAnimation *m_hover_animation = nullptr;
};
