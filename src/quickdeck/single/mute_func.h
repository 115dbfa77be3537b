#pragma once
// Mute microphone (8) and mute speaker (9): the key is lit while the endpoint is muted, and a
// press switches the mute state.
#include "quickdeck/single/audio_func.h"

class mute_func_c final : public audio_func_c {
public:
    mute_func_c();

    QString name() override;
    QColor color() override;
    void do_action(int value, quickdeck_key_listener_i *listener) override;

    bool muted() const { return m_muted; }

protected:
    bool do_start() override;
    void do_stop() override { stop_watching(); }
    void on_update_timer() override;
    QString group() override;
    QString usage_target() override { return QStringLiteral("Mute Audio"); }
    void on_notice(const notice &n) override;

private:
    bool speaker() { return function_id() == quickdeck_function_id::mute_speaker; }
    /// The monitor's state of this function's endpoint.
    bool read_muted(system_volume_monitor_i *from);
    void show_muted(bool muted);

    bool m_muted = false;
};
