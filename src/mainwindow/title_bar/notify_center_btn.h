#pragma once
// The bell of the title bar: the unread notifications as a badge; a click opens or closes the
// notification centre's panel.
#include <QColor>
#include <QPixmap>
#include <QPushButton>

class QVariantAnimation;

class notify_center_btn_c : public QPushButton {
    Q_OBJECT

public:
    explicit notify_center_btn_c(QWidget *parent = nullptr);

    void set_count(int count);
    int count() const { return m_count; }
    double badge_radius() const { return m_radius; }
    QColor colour() const { return m_colour; }
    /// The badge's radius for the count, resting or under the pointer.
    static double radius_for(int count, bool hovered);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void move_radius(bool hovered);
    void move_colour(const QColor &target);

    int m_count = 0;
    QPixmap m_low;
    QPixmap m_high;
    double m_radius = 4.0;
    QColor m_colour;
    QVariantAnimation *m_colour_animation = nullptr;
    QVariantAnimation *m_radius_animation = nullptr;
};
