#pragma once
// Profiles 1 to 5: a key lights in its profile's light while its device reports that profile
// active. One function serves keys on several devices, one sub-function for each key.
#include "quickdeck/core/keyed_func.h"
#include "quickdeck/single/single_state_func.h"

class profile_func_c final : public keyed_func_c<single_state_func_c> {
public:
    profile_func_c();
    ~profile_func_c() override;

    void set_function_id(int id) override;
    QString name() override;
    void do_action(int value, quickdeck_key_listener_i *listener) override;

    int effect_for(quickdeck_sub_func_c *) override { return m_light.effect; }
    int speed_for(quickdeck_sub_func_c *) override { return m_light.speed; }
    int brightness_for(quickdeck_sub_func_c *) override { return m_light.brightness; }
    QColor color_for(quickdeck_sub_func_c *) override { return m_light.color; }

    /// The colour of a profile key by default.
    static QColor profile_color(int function_id);

protected:
    bool do_start() override;
    void do_stop() override { remove_sub_effects(); }
    QString group() override;
    QString usage_target() override;
    void before_change(field f) override;
    void after_change(field f) override;
    void after_reset() override;
    int initial_state() const override { return 1; }

private:
    /// Each key shows its profile's light while its profile is active.
    void refresh_sub_effects();
    /// The keys show the new light, the cycle keys that show this profile too, and it is saved.
    void notify_profile_changed();
    bool known_profile() const;
};
