#pragma once
// A borderless button that tints its picture and can fill a background, both moving between a
// normal, a hover and a selected colour.
#include "widgets/buttons/hinted_button.h"

class zorvik_colorize_button_c : public hinted_button_c {
    Q_OBJECT
    Q_PROPERTY(QPixmap Pixmap READ pixmap WRITE set_pixmap)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor SelectColor READ select_color WRITE set_select_color)
    Q_PROPERTY(QColor HoverBackgroundColor READ hover_background_color WRITE set_hover_background_color)
    Q_PROPERTY(QColor NormalvColor READ normal_background_color WRITE set_normal_background_color)
    Q_PROPERTY(QColor SelectBackgroundColor READ select_background_color WRITE set_select_background_color)
    Q_PROPERTY(int IconAlignStyle READ icon_align_style WRITE set_icon_align_style)

public:
    explicit zorvik_colorize_button_c(QWidget *parent = nullptr);
    ~zorvik_colorize_button_c() override;

    QPixmap pixmap() const { return m_pixmap; }
    void set_pixmap(const QPixmap &pixmap) { m_pixmap = pixmap; }
    QColor hover_color() const { return m_hover_color; }
    void set_hover_color(const QColor &colour) { m_hover_color = colour; }
    QColor normal_color() const { return m_normal_color; }
    void set_normal_color(const QColor &colour);
    QColor select_color() const { return m_select_color; }
    void set_select_color(const QColor &colour) { m_select_color = colour; }
    QColor hover_background_color() const { return m_hover_background; }
    void set_hover_background_color(const QColor &colour) { m_hover_background = colour; }
    QColor normal_background_color() const { return m_normal_background; }
    void set_normal_background_color(const QColor &colour) { m_normal_background = colour; }
    QColor select_background_color() const { return m_select_background; }
    void set_select_background_color(const QColor &colour) { m_select_background = colour; }
    int icon_align_style() const { return m_icon_align_style; }
    void set_icon_align_style(int style) { m_icon_align_style = style < 0 || style > 2 ? 0 : style; }

    QColor current_color() const { return m_foreground; }
    QColor current_background() const { return m_background; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void run_to(const QColor &foreground, const QColor &background);

    QPixmap m_pixmap;
    QColor m_hover_color{255, 255, 255, 255};
    QColor m_normal_color{255, 255, 255, 204};
    QColor m_select_color{255, 255, 255, 255};
    QColor m_hover_background{255, 255, 255, 0};
    QColor m_normal_background{255, 255, 255, 0};
    QColor m_select_background{255, 255, 255, 0};
    int m_icon_align_style = 1;
    QColor m_foreground{255, 255, 255, 204};
    QColor m_background{255, 255, 255, 0};
    QVariantAnimation *m_foreground_animation = nullptr;
    QVariantAnimation *m_background_animation = nullptr;
};
