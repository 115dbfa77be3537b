#pragma once
// The check box: a small rounded box with a drawn tick at one end and the caption beside it, fading
// between its unchecked, hovered and checked looks.
#include <QCheckBox>
#include <QVariantAnimation>

class zorvik_check_box_c : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QColor DisabledColor READ disabled_color WRITE set_disabled_color)
    Q_PROPERTY(QColor CheckedColor READ checked_color WRITE set_checked_color)
    Q_PROPERTY(QColor unCheckedColor READ unchecked_color WRITE set_unchecked_color)
    Q_PROPERTY(QColor TextColor READ text_color WRITE set_text_color)
    Q_PROPERTY(int boxSize READ box_size WRITE set_box_size)
    Q_PROPERTY(int style READ style_value WRITE set_style)

public:
    enum Style { LEFT = 0, RIGHT = 1 };
    Q_ENUM(Style)

    explicit zorvik_check_box_c(QWidget *parent = nullptr);
    zorvik_check_box_c(const QString &text, QWidget *parent = nullptr);
    ~zorvik_check_box_c() override;

    QColor disabled_color() const { return m_disabled_color; }
    void set_disabled_color(const QColor &colour);
    QColor checked_color() const { return m_checked_color; }
    void set_checked_color(const QColor &colour);
    QColor unchecked_color() const { return m_unchecked_color; }
    void set_unchecked_color(const QColor &colour);
    QColor text_color() const { return m_text_color; }
    /// Stores the colour with the alpha of the box's current state.
    void set_text_color(const QColor &colour);
    int box_size() const { return m_box_size; }
    void set_box_size(int size);
    /// Named apart from QWidget::style(), which it would otherwise hide.
    int style_value() const { return m_style; }
    void set_style(int style);

    QColor tick_color() const { return m_tick_color; }
    double border_width() const { return m_border_width; }

public Q_SLOTS:
    void hover_Animation_valueChanged(const QVariant &value);
    void hover_border_Animation_valueChanged(const QVariant &value);
    void release_Animation_valueChanged(const QVariant &value);
    void check_box_toggled();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void init();
    void apply_state_alphas();

    static constexpr int disabled_alpha = 63;
    static constexpr int unchecked_alpha = 85;
    static constexpr int checked_alpha = 255;
    static constexpr int hidden_alpha = 0;
    static constexpr int hover_alpha = 255;

    QColor m_disabled_color{255, 255, 255, 64};
    QColor m_checked_color{0x75, 0x38, 0xFF, 255};
    QColor m_unchecked_color{255, 255, 255, 255};
    QColor m_text_color{255, 255, 255, 255};
    QColor m_tick_color{Qt::white};
    int m_box_size = 16;
    int m_style = LEFT;
    bool m_hovered = false;
    double m_border_width = 0.0;
    QPointF m_centre;
    QPointF m_left_position;
    QPointF m_right_position;
    QVariantAnimation *m_hover_animation = nullptr;
    QVariantAnimation *m_hover_border_animation = nullptr;
    QVariantAnimation *m_release_animation = nullptr;
};
