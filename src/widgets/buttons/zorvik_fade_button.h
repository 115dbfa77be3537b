#pragma once
// A button that cross-fades a normal, a hover and a pressed picture, each tinted in its own colour.
#include <QPushButton>
#include <QVariantAnimation>

class zorvik_fade_button_c : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap HoverPixmap READ hover_pixmap WRITE set_hover_pixmap)
    Q_PROPERTY(QPixmap NormalPixmap READ normal_pixmap WRITE set_normal_pixmap)
    Q_PROPERTY(QPixmap PressPixmap READ press_pixmap WRITE set_press_pixmap)
    Q_PROPERTY(QColor HoverColor READ hover_color WRITE set_hover_color)
    Q_PROPERTY(QColor NormalColor READ normal_color WRITE set_normal_color)
    Q_PROPERTY(QColor PressColor READ press_color WRITE set_press_color)

public:
    explicit zorvik_fade_button_c(QWidget *parent = nullptr);

    QPixmap hover_pixmap() const { return m_hover.source; }
    void set_hover_pixmap(const QPixmap &pixmap);
    QPixmap normal_pixmap() const { return m_normal.source; }
    void set_normal_pixmap(const QPixmap &pixmap);
    QPixmap press_pixmap() const { return m_press.source; }
    void set_press_pixmap(const QPixmap &pixmap);
    QColor hover_color() const { return m_hover.colour; }
    void set_hover_color(const QColor &colour);
    QColor normal_color() const { return m_normal.colour; }
    void set_normal_color(const QColor &colour);
    QColor press_color() const { return m_press.colour; }
    void set_press_color(const QColor &colour);

    double normal_opacity() const { return m_normal.opacity; }
    double hover_opacity() const { return m_hover.opacity; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct layer {
        QPixmap source;
        QColor colour;
        QPixmap tinted;
        double opacity;
        QVariantAnimation *animation;
    };

    void init_layer(layer &l, const QColor &colour, double opacity);
    void rebuild(layer &l, const QPixmap &source, const QColor &colour);
    static bool differ(const layer &a, const layer &b);
    static void fade(layer &l, QAbstractAnimation::Direction direction);

    layer m_normal{};
    layer m_hover{};
    layer m_press{};
};
