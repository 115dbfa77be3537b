#pragma once
// The cycle-profile key (6): always lit, in the light of whichever profile its device reports
// as current. One sub-function for each key.
#include "quickdeck/core/keyed_func.h"
#include "quickdeck/core/quickdeck_func_base.h"

class cycle_profile_func_c final : public keyed_func_c<quickdeck_func_base_c> {
public:
    cycle_profile_func_c();
    ~cycle_profile_func_c() override;

    /// The one that exists, or null.
    static cycle_profile_func_c *instance();

    void load_settings(QString) override {}
    void save_settings(QString) override {}
    QString name() override;
    void reset() override {}
    bool is_lit() override { return true; }
    void do_action(int value, quickdeck_key_listener_i *listener) override;
    int effect() override { return quickdeck_effect::fully_lit; }
    int speed() override { return 1; }
    int brightness() override { return 255; }
    QColor color() override { return QColor(255, 0, 0, 255); }
    int display_option() override { return 0; }

    int effect_for(quickdeck_sub_func_c *sub) override;
    int speed_for(quickdeck_sub_func_c *sub) override;
    int brightness_for(quickdeck_sub_func_c *sub) override;
    QColor color_for(quickdeck_sub_func_c *sub) override;

    /// The keys that show the profile take its new light.
    void refresh_cycle_keys(int profile_function_id);

protected:
    bool do_start() override;
    void do_stop() override { remove_sub_effects(); }
    int initial_state() const override { return 0; }

private:
    /// The profile function whose light the key shows, or null.
    quickdeck_function_i *shown_profile(quickdeck_sub_func_c *sub);
};
