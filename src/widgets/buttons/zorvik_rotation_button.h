#pragma once
// A button drawn from one tinted picture that turns while the pointer is over it and further while
// it is pressed (or checked, for a checkable button).
#include <QPushButton>
#include <QVariantAnimation>

class zorvik_rotation_button_c : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap Pixmap READ pixmap WRITE set_pixmap)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor PressColor READ press_color WRITE set_press_color)
    Q_PROPERTY(QColor DisableColor READ disable_color WRITE set_disable_color)
    Q_PROPERTY(int HoverRotateAngle READ hover_rotate_angle WRITE set_hover_rotate_angle)
    Q_PROPERTY(int PressRotateAngle READ press_rotate_angle WRITE set_press_rotate_angle)
    Q_PROPERTY(int Duration READ duration WRITE set_duration)
    Q_PROPERTY(int style READ style_value WRITE set_style)
    Q_PROPERTY(double IconGap READ icon_gap WRITE set_icon_gap)

public:
    enum Style { ICON_ONLY = 0, ICON_LEFT = 1, ICON_RIGHT = 2 };
    Q_ENUM(Style)

    explicit zorvik_rotation_button_c(QWidget *parent = nullptr);
    ~zorvik_rotation_button_c() override;

    QPixmap pixmap() const { return m_pixmap; }
    void set_pixmap(const QPixmap &pixmap);
    QColor hover_color() const { return m_hover_color; }
    void set_hover_color(const QColor &colour);
    QColor normal_color() const { return m_normal_color; }
    void set_normal_color(const QColor &colour);
    QColor press_color() const { return m_press_color; }
    void set_press_color(const QColor &colour);
    QColor disable_color() const { return m_disable_color; }
    void set_disable_color(const QColor &colour);
    int hover_rotate_angle() const { return m_hover_angle; }
    void set_hover_rotate_angle(int angle) { m_hover_angle = angle; }
    int press_rotate_angle() const { return m_press_angle; }
    void set_press_rotate_angle(int angle) { m_press_angle = angle; }
    int duration() const { return m_duration; }
    void set_duration(int ms);
    /// The `style` property (named apart from QWidget::style()).
    int style_value() const { return m_style; }
    void set_style(int style);
    double icon_gap() const { return m_icon_gap; }
    void set_icon_gap(double gap);

    int angle() const { return m_angle; }

public Q_SLOTS:
    void button_toggled(bool checked);
    void hover_Animation_valueChanged(const QVariant &value);
    void press_Animation_valueChanged(const QVariant &value);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int disabled_alpha = 50;

    QPixmap m_pixmap;
    QColor m_hover_color{255, 255, 255, 255};
    QColor m_normal_color{255, 255, 255, 204};
    QColor m_press_color{255, 255, 255, 255};
    QColor m_disable_color{255, 255, 255, 255};
    int m_hover_angle = -90;
    int m_press_angle = 180;
    int m_duration = 200;
    int m_style = ICON_ONLY;
    double m_icon_gap = 16.0;
    int m_angle = 0;
    bool m_pressed = false;
    QVariantAnimation *m_hover_animation = nullptr;
    QVariantAnimation *m_press_animation = nullptr;
};
