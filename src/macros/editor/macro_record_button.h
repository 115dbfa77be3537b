#pragma once
// The editor's record button: a pill with a record symbol at its left and a centred caption.
// Idle, the symbol is a dot in a ring; recording, a red square in the ring with a second ring that
// pulses outwards. Hover, press, the switch and the pulse are animated; it only draws.
#include <QColor>
#include <QPushButton>

class QParallelAnimationGroup;
class QPauseAnimation;
class QSequentialAnimationGroup;
class QVariantAnimation;

class macro_record_button_c : public QPushButton {
    Q_OBJECT
public:
    explicit macro_record_button_c(QWidget *parent);
    ~macro_record_button_c() override;

    void start_recording_animation();
    void stop_recording_animation();
    bool is_recording() const { return recording; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariantAnimation *value_animation(int ms, const std::function<void(const QVariant &)> &store);
    void repaint_now();

    bool recording = false;
    int disabled_alpha = 50;
    int press_alpha = 0;
    int text_alpha = 170;
    QColor border_color{255, 255, 255, 64};
    QColor disabled_color{255, 255, 255, 255};
    QColor normal_border_color{255, 255, 255, 64};
    QColor fill_color{255, 255, 255, 204};
    QColor hover_border_color{255, 255, 255, 255};
    QColor text_color{255, 255, 255, 255};
    QColor dot_color{255, 255, 255, 255};
    QColor ring_color{255, 255, 255, 137};
    QColor pulse_color{255, 255, 255, 61};
    double ring_radius = 7.5;
    double pulse_radius = 6.5;

    QVariantAnimation *border_anim;
    QVariantAnimation *press_anim;
    QVariantAnimation *dot_anim;
    QVariantAnimation *ring_radius_anim;
    QVariantAnimation *ring_color_anim;
    QVariantAnimation *pulse_grow_anim;
    QVariantAnimation *pulse_fade_in_anim;
    QPauseAnimation *pulse_pause;
    QVariantAnimation *pulse_fade_out_anim;
    QParallelAnimationGroup *pulse_grow_group;
    QSequentialAnimationGroup *pulse_loop;
};
