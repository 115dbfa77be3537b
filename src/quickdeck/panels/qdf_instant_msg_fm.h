#pragma once
// The instant message key: new, recent and old unread messages.
#include "quickdeck/panels/qdf_level_panel.h"

class instant_msg_func_c;

class qdf_instant_msg_fm_c : public qdf_level_panel_c {
public:
    qdf_instant_msg_fm_c(instant_msg_func_c *owner, QWidget *parent = nullptr);
    void set_state_color(int state, QColor color) { set_level_color(state, color); }
    void set_state_enabled(int state, bool on) { set_level_enabled(state, on); }
    void set_state_threshold(int state, int value) { set_level_threshold(state, value); }
};
