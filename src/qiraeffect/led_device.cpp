#include "led_device.h"

#include "device_projector.h"

#include "shared/log.h"

led_device_c::led_device_c(qira_engine_c *engine) : m_engine(engine) {}

led_device_c::~led_device_c() = default;

void led_device_c::create_projector()
{
    log_line(QStringLiteral("Device(%1) create projector.").arg(pid, 0, 16));
    if (m_projector)
        m_projector->update(this);
    else
        m_projector = std::make_unique<device_projector_c>(this, m_engine);
}

void led_device_c::set_led_data(const QByteArray &data)
{
    QMutexLocker locker(&m_lock);
    m_led_data = data;
}

QByteArray led_device_c::led_data() const
{
    QMutexLocker locker(&m_lock);
    return m_led_data;
}

int led_device_c::led_enumeration_value(int i) const
{
    return i >= 0 && i < led_enumeration.size() ? led_enumeration[i] : 0;
}

int led_device_c::send_key_index(int key) const
{
    return int(key_mapping.indexOf(key));
}
