#include "quickdeck/panels/level_panel_link.h"

#include "quickdeck/apps/app_func.h"
#include "quickdeck/apps/instant_msg_func.h"
#include "shared/quickdeck_interfaces.h"

namespace {

class levels_link final : public level_panel_link {
public:
    explicit levels_link(quickdeck_perf_fm_owner_i *owner) : m_owner(owner) {}
    void set_monitor_type(int type) override { m_owner->set_monitor_type(type); }
    void set_level_enabled(int level, bool on) override { m_owner->set_level_enabled(level, on); }
    void set_threshold(int level, int value) override { m_owner->set_level_threshold(level, value); }
    void set_effect(int level, int effect) override { m_owner->set_level_effect(level, effect); }
    void set_speed(int level, int speed) override { m_owner->set_level_speed(level, speed); }
    void set_brightness(int level, int brightness) override { m_owner->set_level_brightness(level, brightness); }
    void set_color(int level, QColor color) override { m_owner->set_level_color(level, color); }
    void set_display_option(int option) override { m_owner->set_display_option(option); }
    void set_app(int) override {}

private:
    quickdeck_perf_fm_owner_i *m_owner;
};

class states_link final : public level_panel_link {
public:
    explicit states_link(app_func_c *owner) : m_owner(owner) {}
    void set_monitor_type(int) override {}
    void set_level_enabled(int state, bool on) override { m_owner->set_state_enabled(state, on); }
    void set_threshold(int state, int value) override
    {
        // Only the message key's states have an age.
        if (auto *messages = dynamic_cast<instant_msg_func_c *>(m_owner))
            messages->set_threshold(state, value);
    }
    void set_effect(int state, int effect) override { m_owner->set_state_effect(state, effect); }
    void set_speed(int state, int speed) override { m_owner->set_state_speed(state, speed); }
    void set_brightness(int state, int brightness) override { m_owner->set_state_brightness(state, brightness); }
    void set_color(int state, QColor color) override { m_owner->set_state_color(state, color); }
    void set_display_option(int option) override { m_owner->set_display_option(option); }
    void set_app(int app_id) override { m_owner->set_app(app_id); }

private:
    app_func_c *m_owner;
};

} // namespace

level_panel_link *level_panel_link::to_levels(quickdeck_perf_fm_owner_i *owner)
{
    return owner ? new levels_link(owner) : nullptr;
}

level_panel_link *level_panel_link::to_states(app_func_c *owner)
{
    return owner ? new states_link(owner) : nullptr;
}
