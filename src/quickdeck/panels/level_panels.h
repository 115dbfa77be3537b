#pragma once
// The level panels of the Quickdeck keys, each the one level panel with its table of levels and
// the function it talks to.
#include "quickdeck/panels/qdf_level_panel.h"

class app_func_c;
class instant_call_func_c;
class instant_msg_func_c;
class quickdeck_perf_fm_owner_i;
class streaming_func_c;

/// The device battery keys: warning, low, mid and high charge.
class qdf_battery_fm_c : public qdf_level_panel_c {
public:
    qdf_battery_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent = nullptr);
};

/// The processor and memory keys: low, mid and high load.
class qdf_performance_fm_c : public qdf_level_panel_c {
public:
    qdf_performance_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent = nullptr);
};

/// The graphics key: usage in three levels, or temperature in four.
class qdf_performance_v2_fm_c : public qdf_level_panel_c {
public:
    qdf_performance_v2_fm_c(quickdeck_perf_fm_owner_i *owner, QWidget *parent = nullptr);
};

/// The instant call key: incoming, answered and declined calls.
class qdf_instant_call_fm_c : public qdf_level_panel_c {
public:
    qdf_instant_call_fm_c(instant_call_func_c *owner, QWidget *parent = nullptr);
    void set_state_color(int state, QColor color) { set_level_color(state, color); }
    void set_state_enabled(int state, bool on) { set_level_enabled(state, on); }
};

/// The instant message key: new, recent and old unread messages.
class qdf_instant_msg_fm_c : public qdf_level_panel_c {
public:
    qdf_instant_msg_fm_c(instant_msg_func_c *owner, QWidget *parent = nullptr);
    void set_state_color(int state, QColor color) { set_level_color(state, color); }
    void set_state_enabled(int state, bool on) { set_level_enabled(state, on); }
    void set_state_threshold(int state, int value) { set_level_threshold(state, value); }
};

/// The streaming key: one light while the chosen app is live.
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
