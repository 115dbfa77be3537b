#pragma once
// The outlined pill button: a 1-pixel outline that follows the pointer, a faint fill while pressed,
// a centred caption and an optional icon at one end.
#include <QPushButton>
#include <QVariantAnimation>

/// What the outlined buttons share; each declares its properties itself, in its own order.
class outlined_button_c : public QPushButton {
    Q_OBJECT

public:
    enum Style { NO_ICON = 0, LEFT = 1, RIGHT = 2 };
    Q_ENUM(Style)

    explicit outlined_button_c(QWidget *parent = nullptr);
    ~outlined_button_c() override;

    QColor disabled_color() const { return m_disabled_color; }
    void set_disabled_color(const QColor &colour);
    QColor normal_color() const { return m_normal_color; }
    void set_normal_color(const QColor &colour);
    QColor press_color() const { return m_press_color; }
    void set_press_color(const QColor &colour);
    QColor hover_color() const { return m_hover_color; }
    void set_hover_color(const QColor &colour);
    QColor text_color() const { return m_text_color; }
    void set_text_color(const QColor &colour);
    /// Named apart from QWidget::style(), which it would otherwise hide.
    int style_value() const { return m_style; }
    void set_style(int style);
    double icon_gap() const { return m_icon_gap; }
    void set_icon_gap(double gap);

    QColor current_outline_color() const { return m_outline; }
    int press_alpha() const { return m_press_alpha; }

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

    /// Draws the tinted icon into `target`; the retry button turns it while disabled.
    virtual void draw_icon(QPainter &painter, const QImage &image, const QRect &target);
    /// The colour that tints the icon.
    virtual QColor icon_color() const;

    static constexpr int disabled_alpha = 50;
    static constexpr int text_alpha = 170;
    static constexpr int press_peak = 25;

    QColor m_disabled_color{255, 255, 255, 255};
    QColor m_normal_color{255, 255, 255, 64};
    QColor m_press_color{255, 255, 255, 204};
    QColor m_hover_color{255, 255, 255, 255};
    QColor m_text_color{255, 255, 255, 255};
    int m_style = NO_ICON;
    double m_icon_gap = 16.0;
    QColor m_outline;
    int m_press_alpha = 0;
    double m_scale = 1.0;
    QVariantAnimation *m_hover_animation = nullptr;
    QVariantAnimation *m_press_animation = nullptr;
};

class zorvik_button_c : public outlined_button_c {
    Q_OBJECT
    Q_PROPERTY(QColor DisabledColor READ disabled_color WRITE set_disabled_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor PressColor READ press_color WRITE set_press_color)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(int style READ style_value WRITE set_style)
    Q_PROPERTY(double IconGap READ icon_gap WRITE set_icon_gap)

public:
    explicit zorvik_button_c(QWidget *parent = nullptr) : outlined_button_c(parent) {}
};
