#pragma once
// The details button of the Quickdeck editors: a round colour swatch with a chevron at the right
// edge; under the mouse a white ring opens around the swatch and the chevron brightens.
#include <QAbstractButton>
#include <QImage>

class QVariantAnimation;

class color_chevron_button_c : public QAbstractButton {
    Q_OBJECT

public:
    explicit color_chevron_button_c(QWidget *parent = nullptr);
    ~color_chevron_button_c() override;

    void set_color(const QColor &color);
    /// Keeps the current chevron when nothing is at the path.
    void set_chevron_image(const QString &path);

    QColor color() const { return m_color; }
    double ring_gap() const { return m_ring_gap; }
    double chevron_opacity() const { return m_chevron_opacity; }
    const QImage &chevron() const { return m_chevron; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double m_ring_gap = 0.0;
    double m_chevron_opacity = 0.5;
    QColor m_color{117, 56, 255, 255};
    QImage m_chevron;
    QVariantAnimation *m_ring_animation;
    QVariantAnimation *m_chevron_animation;
};
