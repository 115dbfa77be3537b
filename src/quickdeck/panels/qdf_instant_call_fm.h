#pragma once
// The instant call key: incoming, answered and declined calls.
#include "quickdeck/panels/qdf_level_panel.h"

class instant_call_func_c;

class qdf_instant_call_fm_c : public qdf_level_panel_c {
public:
    qdf_instant_call_fm_c(instant_call_func_c *owner, QWidget *parent = nullptr);
    void set_state_color(int state, QColor color) { set_level_color(state, color); }
    void set_state_enabled(int state, bool on) { set_level_enabled(state, on); }
};
