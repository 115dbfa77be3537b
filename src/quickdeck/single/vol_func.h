#pragma once
// Volume up (13) and volume down (14): the key lights for half a second after every change of
// the output's volume, as bright as the volume is loud.
#include "quickdeck/single/audio_func.h"

#include <QElapsedTimer>

class vol_func_c final : public audio_func_c {
public:
    vol_func_c();

    QString name() override;
    int brightness() override { return int(m_volume * 255.0 / 100.0); }

    int volume() const { return m_volume; }
    /// Whether a change of the volume now shows in the key's effect: the monitor's first
    /// reports after the start only light it.
    bool settled() const;

protected:
    bool do_start() override;
    void do_stop() override { stop_watching(); }
    QString group() override;
    QString usage_target() override { return QStringLiteral("Mute Audio"); }
    bool editable(field f) override { return f != field::brightness; }
    void before_change(field) override {}
    void on_notice(const notice &n) override;

private:
    void timer_triggered();

    int m_volume = 0;
    QElapsedTimer m_age;
    QTimer *m_dark_timer = nullptr;
};
