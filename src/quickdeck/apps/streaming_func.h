#pragma once
// The streaming key (20): lit while the user's stream in the bound streaming app is live; a press
// starts or stops the stream.
#include "quickdeck/apps/app_func.h"

class streaming_func_c final : public app_func_c {
public:
    streaming_func_c();
    ~streaming_func_c() override;

    static level_table default_light();

    QString name() override;
    void reset() override;
    void do_action(int value, quickdeck_key_listener_i *listener) override;

    // What the panel calls.
    void set_enabled(bool on) { set_state_enabled(0, on); }
    void set_effect(int effect) { set_state_effect(0, effect); }
    void set_speed(int speed) { set_state_speed(0, speed); }
    void set_brightness(int brightness) { set_state_brightness(0, brightness); }
    void set_color(QColor color) { set_state_color(0, color); }

    bool live() const { return m_live; }

protected:
    int shown_light() override { return m_live ? 0 : -1; }
    void on_app_connected(QDataStream &rest) override;

private:
    bool m_live = false;
};
