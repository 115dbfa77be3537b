#pragma once
// A borderless button that tints its standard icon and grows it while the pointer is over it.
#include "widgets/buttons/hinted_button.h"

class zorvik_scaled_button_c : public hinted_button_c {
    Q_OBJECT
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor SelectColor READ select_color WRITE set_select_color)
    Q_PROPERTY(int IconAlignStyle READ icon_align_style WRITE set_icon_align_style)
    Q_PROPERTY(double ScaledRate READ scaled_rate WRITE set_scaled_rate)

public:
    explicit zorvik_scaled_button_c(QWidget *parent = nullptr);
    ~zorvik_scaled_button_c() override;

    QColor hover_color() const { return m_hover_color; }
    void set_hover_color(const QColor &colour) { m_hover_color = colour; }
    QColor normal_color() const { return m_normal_color; }
    void set_normal_color(const QColor &colour);
    QColor select_color() const { return m_select_color; }
    void set_select_color(const QColor &colour) { m_select_color = colour; }
    int icon_align_style() const { return m_icon_align_style; }
    void set_icon_align_style(int style) { m_icon_align_style = style < 0 || style > 2 ? 0 : style; }
    double scaled_rate() const { return m_scaled_rate; }
    void set_scaled_rate(double rate) { m_scaled_rate = rate; }

    /// The text the hint shows while the pointer is over the button; empty shows no hint.
    void set_hint_text(const QString &text) { m_hint_text = text; }

    QColor current_color() const { return m_colour; }
    double current_scale() const { return m_scale; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void run_to(const QColor &colour, double scale);
    QColor resting_color(const QColor &unchecked) const { return isChecked() ? m_select_color : unchecked; }

    static constexpr int disabled_alpha = 50;

    QColor m_hover_color{255, 255, 255, 255};
    QColor m_normal_color{255, 255, 255, 204};
    QColor m_select_color{255, 255, 255, 255};
    int m_icon_align_style = 0;
    double m_scaled_rate = 1.0;
    QString m_hint_text;
    QColor m_colour{255, 255, 255, 204};
    double m_scale = 1.0;
    QVariantAnimation *m_colour_animation = nullptr;
    QVariantAnimation *m_scale_animation = nullptr;
};
