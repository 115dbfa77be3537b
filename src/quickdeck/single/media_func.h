#pragma once
// A media key (play/pause, next and previous track): lit while a device hosts it; a press goes
// back to the device's key listeners, which act on it.
#include "quickdeck/single/single_state_func.h"

class media_func_c : public single_state_func_c {
protected:
    explicit media_func_c(const QColor &default_color);

    bool do_start() override;
    void do_stop() override { leave_effect(); }
    void on_update_timer() override { request_effect_update(); }
};
