#pragma once
// Watches the desktop's mouse buttons and wheel and hands each press, release and wheel notch to
// the service as an input record.
#include <QElapsedTimer>
#include <QObject>
#include <memory>

#include "platform/mouse_input.h"

class device_service_c;

class mouse_hooker_c : public QObject {
public:
    /// The watch starts `install_delay_ms` after construction.
    explicit mouse_hooker_c(device_service_c *window);
    ~mouse_hooker_c() override;

    static constexpr int install_delay_ms = 5000;
    static constexpr int wheel_interval_ms = 50;

    /// Whether an event passes the wheel budget: a notch passes when at least the interval has
    /// gone by since the previous one; during faster turning, one passes each time the summed
    /// gaps reach it. `elapsed_ms` is the time since the previous notch.
    static bool wheel_passes(qint64 elapsed_ms, int &budget_ms);

protected:
    void customEvent(QEvent *event) override;

private:
    void install_hook();
    /// On the watch's thread.
    void filter_message(const platform::mouse_event &event);

    device_service_c *m_window;
    std::unique_ptr<platform::mouse_watch_i> m_watch;
    // The watch's thread alone uses these.
    QElapsedTimer m_wheel_clock;
    int m_wheel_budget = wheel_interval_ms;
};
