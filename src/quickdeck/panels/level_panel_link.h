#pragma once
// What a level panel calls on its key function when the user edits a level, whichever kind of
// function it is: a level key (through its panel owner) or a key that follows an app's states.
#include <QColor>

class app_func_c;
class quickdeck_perf_fm_owner_i;

class level_panel_link {
public:
    virtual ~level_panel_link() = default;
    virtual void set_monitor_type(int type) = 0;
    virtual void set_level_enabled(int level, bool on) = 0;
    virtual void set_threshold(int level, int value) = 0;
    virtual void set_effect(int level, int effect) = 0;
    virtual void set_speed(int level, int speed) = 0;
    virtual void set_brightness(int level, int brightness) = 0;
    virtual void set_color(int level, QColor color) = 0;
    virtual void set_display_option(int option) = 0;
    virtual void set_app(int app_id) = 0;

    /// Null without an owner: the panel then forwards nothing.
    static level_panel_link *to_levels(quickdeck_perf_fm_owner_i *owner);
    static level_panel_link *to_states(app_func_c *owner);
};
