#pragma once
// The status line of the title bar: a spinning picture while work goes on, a check mark when it
// is done, and the state's text while the pointer rests over it.
#include "widgets/forms/form_base.h"

#include <QTimer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

class process_fm_c : public QWidget, public form_base_c, public msg_observer_i {
    Q_OBJECT

public:
    enum state : qint16 { working = 0, done = 1, brief_work = 2 };
    enum mode { spinning = 0, finished = 1 };
    static constexpr int hide_delay_ms = 3000;

    explicit process_fm_c(QWidget *parent);
    ~process_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    bool active() const { return m_active; }
    int display_mode() const { return m_mode; }
    bool hide_pending() const { return m_hide_timer.isActive(); }
    QString text() const;

public Q_SLOTS:
    void timer_lb_status_triggered();
    void timer_hide_status_triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setup_ui();
    void show_state(qint16 state);
    void enter_done();
    void on_rotation(int angle);
    void paint_icon();

    QLabel *m_status = nullptr;
    QLabel *m_icon = nullptr;
    QVariantAnimation *m_rotation = nullptr;
    QVariantAnimation *m_text_fade = nullptr;
    QGraphicsOpacityEffect *m_text_opacity = nullptr;
    QTimer m_text_timer;
    QTimer m_hide_timer;
    int m_angle = 0;
    bool m_turn_seen = false;
    int m_mode = spinning;
    bool m_active = false;
    bool m_hovered = false;
    bool m_done_requested = false;
};
