#pragma once
// The instant call key (17): the call state of the communication app in a light for each of
// incoming, answered and declined, and a press that answers or hangs up.
#include "quickdeck/apps/app_func.h"

class instant_call_func_c final : public app_func_c {
public:
    enum call_state { incoming = 0, answer = 1, decline = 2, none = 3 };

    instant_call_func_c();
    ~instant_call_func_c() override;

    static level_table default_lights();

    QString name() override;
    void do_action(int value, quickdeck_key_listener_i *listener) override;

    int call_state() const { return m_call_state; }
    /// Whether the declined call still shows.
    bool hanging_up() const { return m_hang_up_timer->isActive(); }

protected:
    int shown_light() override { return m_call_state == none ? -1 : m_call_state; }
    void on_app_connected(QDataStream &rest) override;

private:
    void hand_up_call_timer_triggered();

    int m_call_state = none;
    QTimer *m_hang_up_timer = nullptr;
};
