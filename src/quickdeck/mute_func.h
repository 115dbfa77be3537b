#pragma once
// Mute microphone (8) and mute speaker (9): the key is lit while the endpoint is muted, and a
// press switches the mute state.
#include "shared/component_interfaces.h"
#include "single_state_func.h"

class mute_func_c final : public single_state_func_c, public system_volume_listener_i {
public:
    mute_func_c();
    ~mute_func_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    QString name() override;
    QColor color() override;
    void do_action(int value, quickdeck_key_listener_i *listener) override;

    // system_volume_listener_i, from any thread: handed to the function's thread.
    void on_mute_changed(int kind) override;
    void on_volume_changed(int, int) override {}
    void on_mute_state(int kind, bool muted) override;
    void on_other_notice(QString) override {}

    bool muted() const { return m_muted; }

protected:
    void customEvent(QEvent *event) override;
    bool do_start() override;
    void do_stop() override;
    void on_update_timer() override;
    QString group() override;
    QString usage_target() override { return QStringLiteral("Mute Audio"); }

private:
    bool speaker() { return function_id() == quickdeck_function_id::mute_speaker; }
    /// The monitor's state of this function's endpoint.
    bool read_muted(system_volume_monitor_i *monitor);
    void show_muted(bool muted);

    bool m_muted = false;
};
