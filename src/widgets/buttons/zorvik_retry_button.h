#pragma once
// The outlined button whose icon, while the button is disabled, takes its own colour and can turn.
#include "widgets/buttons/zorvik_button.h"

class zorvik_retry_button_c : public outlined_button_c {
    Q_OBJECT
    // The icon colour comes with the colours, before the style and the gap.
    Q_PROPERTY(QColor DisabledColor READ disabled_color WRITE set_disabled_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor PressColor READ press_color WRITE set_press_color)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(QColor DisabledIconColor READ disabled_icon_color WRITE set_disabled_icon_color)
    Q_PROPERTY(int style READ style_value WRITE set_style)
    Q_PROPERTY(double IconGap READ icon_gap WRITE set_icon_gap)

public:
    explicit zorvik_retry_button_c(QWidget *parent = nullptr);
    ~zorvik_retry_button_c() override;

    QColor disabled_icon_color() const { return m_disabled_icon_color; }
    void set_disabled_icon_color(const QColor &colour);

    /// Turns the icon endlessly while the button is disabled, or stops and straightens it.
    void set_spinning(bool on);
    bool is_spinning() const;
    int icon_angle() const { return m_angle; }

public Q_SLOTS:
    void rotate_Animation_valueChanged(const QVariant &value);

protected:
    void draw_icon(QPainter &painter, const QImage &image, const QRect &target) override;
    QColor icon_color() const override;

private:
    QColor m_disabled_icon_color{0xA1, 0xFF, 0xFB, 255};
    int m_angle = 0;
    QVariantAnimation *m_rotate_animation = nullptr;
};
