#pragma once
// A key function that follows the host's volume monitor: it registers while it runs, and the
// monitor's notices, which may come on any thread, reach it on its own thread.
#include "quickdeck/single/single_state_func.h"
#include "shared/component_interfaces.h"

class audio_func_c : public single_state_func_c, public system_volume_listener_i {
public:
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void on_mute_changed(int kind) override;
    void on_volume_changed(int kind, int volume) override;
    void on_mute_state(int kind, bool muted) override;
    void on_other_notice(QString) override {}

protected:
    /// One notice of the monitor, as it travels to the function's thread.
    struct notice {
        enum kind_of { mute_changed, volume_changed, mute_state } what = mute_changed;
        int kind = 0; ///< 0 the output, 1 the input, others for both
        int value = 0;
    };
    static constexpr int speaker_kind = 0;
    static constexpr int mic_kind = 1;

    using single_state_func_c::single_state_func_c;
    ~audio_func_c() override;

    /// The host's volume monitor, or null when a link is missing.
    static system_volume_monitor_i *monitor();
    /// Registers with the monitor; null, and nothing registered, without a manager or a monitor.
    system_volume_monitor_i *start_watching();
    /// Unregisters and leaves the effect.
    void stop_watching();
    virtual void on_notice(const notice &n) = 0;

    void customEvent(QEvent *event) override;

private:
    void post_notice(const notice &n);
    void watch(bool on);
};
