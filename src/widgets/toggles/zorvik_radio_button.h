#pragma once
// The radio button: a ring with a dot at one end and the caption beside it; checked on the press.
#include <QRadioButton>
#include <QVariantAnimation>

class zorvik_radio_button_c : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(QColor DisabledColor READ disabled_color WRITE set_disabled_color)
    Q_PROPERTY(QColor CheckedColor READ checked_color WRITE set_checked_color)
    Q_PROPERTY(QColor unCheckedColor READ unchecked_color WRITE set_unchecked_color)
    Q_PROPERTY(QColor IndicatorColor READ indicator_color WRITE set_indicator_color)
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(int Length READ length WRITE set_length)
    Q_PROPERTY(int style READ style_value WRITE set_style)

public:
    explicit zorvik_radio_button_c(QWidget *parent = nullptr);
    ~zorvik_radio_button_c() override;

    QColor disabled_color() const { return m_disabled_color; }
    void set_disabled_color(const QColor &colour);
    QColor checked_color() const { return m_checked_color; }
    void set_checked_color(const QColor &colour);
    QColor unchecked_color() const { return m_unchecked_color; }
    void set_unchecked_color(const QColor &colour);
    QColor indicator_color() const { return m_indicator_color; }
    void set_indicator_color(const QColor &colour);
    QColor text_color() const { return m_text_color; }
    void set_text_color(const QColor &colour);
    int length() const { return m_ring_radius * 2; }
    void set_length(int length);
    /// Named apart from QWidget::style(), which it would otherwise hide.
    int style_value() const { return m_style; }
    void set_style(int style);

    int ring_radius() const { return m_ring_radius; }

public Q_SLOTS:
    void hover_Animation_valueChanged(const QVariant &value);
    void press_Animation_valueChanged(const QVariant &value);
    void radio_button_toggled(bool checked);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply_state_alphas();

    static constexpr int disabled_alpha = 63;
    static constexpr int resting_text_alpha = 127;

    QColor m_disabled_color{255, 255, 255, 64};
    QColor m_checked_color{0x75, 0x38, 0xFF, 255};
    QColor m_unchecked_color{255, 255, 255, 255};
    QColor m_indicator_color{255, 255, 255, 255};
    QColor m_text_color{255, 255, 255, 127};
    int m_style = 0;
    int m_ring_radius = 8;
    int m_dot_radius = 4;
    bool m_hovered = false;
    QPointF m_centre;
    QPointF m_left_position;
    QPointF m_right_position;
    QVariantAnimation *m_hover_animation = nullptr;
    QVariantAnimation *m_check_animation = nullptr;
};
