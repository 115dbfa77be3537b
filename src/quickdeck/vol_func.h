#pragma once
// Volume up (13) and volume down (14): the key lights for half a second after every change of
// the output's volume, as bright as the volume is loud.
#include "shared/component_interfaces.h"
#include "single_state_func.h"

#include <QElapsedTimer>

class vol_func_c final : public single_state_func_c, public system_volume_listener_i {
public:
    vol_func_c();
    ~vol_func_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    QString name() override;
    int brightness() override { return int(m_volume * 255.0 / 100.0); }

    // system_volume_listener_i, from any thread: handed to the function's thread.
    void on_mute_changed(int) override {}
    void on_volume_changed(int kind, int volume) override;
    void on_mute_state(int, bool) override {}
    void on_other_notice(QString) override {}

    int volume() const { return m_volume; }
    /// Whether a change of the volume now shows in the key's effect: the monitor's first
    /// reports after the start only light it.
    bool settled() const;

protected:
    void customEvent(QEvent *event) override;
    bool do_start() override;
    void do_stop() override;
    QString group() override;
    QString usage_target() override { return QStringLiteral("Mute Audio"); }
    bool editable(field f) override { return f != field::brightness; }
    void before_change(field) override {}

private:
    void dark_timer_fired();

    int m_volume = 0;
    QElapsedTimer m_age;
    QTimer *m_dark_timer = nullptr;
};
