#pragma once
// A function's button on the Quickdeck page: a square, checkable button with a thin rounded frame
// and an icon tinted in the frame's colour, which hovering, pressing and checking animate.
#include <QPixmap>
#include <QPushButton>

class QVariantAnimation;

class quickdeck_button_c : public QPushButton {
    Q_OBJECT

public:
    explicit quickdeck_button_c(QWidget *parent = nullptr);

    void set_icon(const QPixmap &icon);

public Q_SLOTS:
    void btn_toggled(bool checked);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *make_animation();
    void go_to(const QColor &frame, const QColor &fill);

    QPixmap m_icon;
    const QColor m_hover_frame{255, 255, 255, 255};
    const QColor m_normal_frame{255, 255, 255, 153};
    const QColor m_pressed_frame{255, 255, 255, 255};
    const QColor m_hover_fill{255, 255, 255, 0};
    const QColor m_normal_fill{255, 255, 255, 0};
    const QColor m_pressed_fill{255, 255, 255, 0};
    QColor m_frame = m_normal_frame;
    QColor m_fill{255, 255, 255, 0};
    double m_frame_width = 1.0;
    QVariantAnimation *m_frame_animation;
    QVariantAnimation *m_fill_animation;
    QVariantAnimation *m_width_animation;
};
