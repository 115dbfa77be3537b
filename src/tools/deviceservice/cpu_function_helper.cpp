#include "tools/deviceservice/cpu_function_helper.h"

#include "tools/deviceservice/device_service.h"

#include <QDebug>

cpu_function_helper_c::cpu_function_helper_c(device_service_c *window) : m_window(window)
{
    m_timer.setInterval(interval_ms);
    connect(&m_timer, &QTimer::timeout, this, &cpu_function_helper_c::on_timeout);
}

void cpu_function_helper_c::set_running(bool running)
{
    if (!running) {
        m_timer.stop();
        return;
    }
    // Sensors come and go with their drivers: they are looked for at every start.
    m_sensors = platform::cpu_sensors::find();
    m_timer.start();
}

void cpu_function_helper_c::on_timeout()
{
    if (!m_window)
        return;
    const std::optional<int> degrees = read_temperature();
    if (!degrees)
        qDebug() << "Failed to get cpu temperature";
    m_window->send_cpu_temperature(degrees.value_or(-1));
}
