#pragma once
// The filled pill button: its fill dims while the pointer is over it and returns while pressed.
#include <QPushButton>
#include <QVariantAnimation>

class zorvik_solid_button_c : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor DisabledColor READ disabled_color WRITE set_disabled_color)
    Q_PROPERTY(QColor BackgroundColor READ background_color WRITE set_background_color)
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(int style READ style_value WRITE set_style)
    Q_PROPERTY(double IconGap READ icon_gap WRITE set_icon_gap)

public:
    explicit zorvik_solid_button_c(QWidget *parent = nullptr);
    ~zorvik_solid_button_c() override;

    QColor disabled_color() const { return m_disabled_color; }
    void set_disabled_color(const QColor &colour);
    QColor background_color() const { return m_background_color; }
    void set_background_color(const QColor &colour);
    QColor text_color() const { return m_text_color; }
    void set_text_color(const QColor &colour);
    /// Named apart from QWidget::style(), which it would otherwise hide.
    int style_value() const { return m_style; }
    void set_style(int style);
    double icon_gap() const { return m_icon_gap; }
    void set_icon_gap(double gap);

    int background_alpha() const { return m_background_alpha; }

Q_SIGNALS:
    void image_icon_changed(QPixmap f_new);

public Q_SLOTS:
    void hover_Animation_valueChanged(const QVariant &value);
    void press_Animation_valueChanged(const QVariant &value);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int normal_alpha = 255;
    static constexpr int hover_alpha = 200;
    static constexpr int disabled_alpha = 13;
    static constexpr int text_alpha = 170;

    QColor m_disabled_color{255, 255, 255, 255};
    QColor m_background_color{0x75, 0x38, 0xFF, 255};
    QColor m_text_color{Qt::white};
    int m_style = 0;
    double m_icon_gap = 16.0;
    int m_background_alpha = normal_alpha;
    QVariantAnimation *m_hover_animation = nullptr;
    QVariantAnimation *m_press_animation = nullptr;
};
