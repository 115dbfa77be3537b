#pragma once
// Reports the processor's temperature five times a second while the main program asks for it.
#include <QObject>
#include <QTimer>

#include "platform/cpu_temperature.h"

class device_service_c;

class cpu_function_helper_c : public QObject {
public:
    explicit cpu_function_helper_c(device_service_c *window);

    static constexpr int interval_ms = 200;

    /// Starts or stops the reports; a start while running begins the interval again.
    void set_running(bool running);

private:
    void on_timeout();
    /// The hottest plausible sensor in whole degrees; none without one.
    std::optional<int> read_temperature() const { return m_sensors.hottest(); }

    device_service_c *m_window;
    QTimer m_timer;
    platform::cpu_sensors m_sensors;
};
