#pragma once
// The streaming key: one light while the chosen app is live.
#include "quickdeck/panels/qdf_level_panel.h"

class streaming_func_c;

class qdf_streaming_fm_c : public qdf_level_panel_c {
public:
    /// The streaming studio app, chosen until the function says otherwise.
    static constexpr int studio_app = 4097;

    qdf_streaming_fm_c(streaming_func_c *owner, QWidget *parent = nullptr);
    void set_enabled(bool on) { set_level_enabled(0, on); }
    void set_effect(int effect) { set_level_effect(0, effect); }
    void set_speed(int speed) { set_level_speed(0, speed); }
    void set_brightness(int brightness) { set_level_brightness(0, brightness); }
    void set_color(QColor color) { set_level_color(0, color); }
};
