#pragma once
// The instant message key (18): how long the communication app has held unread messages, in a
// new, a recent and an old light, each from its own age in seconds, until the app is asked to
// clear its unread state; a press clears it too.
#include "quickdeck/apps/app_func.h"

class instant_msg_func_c final : public app_func_c {
public:
    instant_msg_func_c();
    ~instant_msg_func_c() override;

    /// The lights at construction and after a load; a reset takes 120 s for the old state.
    static level_table default_lights();
    static level_table reset_lights();

    QString name() override;
    void do_action(int value, quickdeck_key_listener_i *listener) override;

    /// The age in seconds from which the state shows.
    void set_threshold(int state, int seconds);

    /// 0 new, 1 recent, 2 old, 3 older than the old state's age; -1 when nothing is unread. 0
    /// when the app can't be reached.
    int current_level();
    /// Whether one of the age steps is still to come.
    bool stepping() const;

protected:
    int shown_light() override;
    void on_app_connected(QDataStream &rest) override;
    void after_load() override;
    void light_edited(int state) override;
    void do_stop() override;

private:
    void stop_timers();
    void new_timer_triggered();
    void recent_timer_triggered();
    void old_timer_triggered();
    void reset_timer_triggered();
    int threshold_ms(int state) const { return lights().levels[state].threshold * 1000; }

    QTimer *m_new_timer, *m_recent_timer, *m_old_timer, *m_reset_timer;
};
