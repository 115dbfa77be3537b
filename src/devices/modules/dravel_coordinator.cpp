#include "devices/modules/dravel_coordinator.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

namespace {

constexpr int shift_event = 1001;
constexpr int name_units = 20;
constexpr int key_slots = 5;

} // namespace

void dravel_coordinator_c::notify_shift(u16 vendor_id, u16 product_id, u8 a, u8 b)
{
    post_custom_event_bytes(this, shift_event, make_payload(qint16(vendor_id), qint16(product_id), qint8(a), qint8(b)));
}

void dravel_coordinator_c::customEvent(QEvent *event)
{
    if (event->type() == shift_event)
        post_message(MSG_DRAVEL_SHIFT, static_cast<custom_event_c *>(event)->payload().toByteArray());
}

QList<dravel_device_record> dravel_coordinator_c::collect_devices()
{
    QList<dravel_device_record> devices = m_devices;
    if (!m_owner)
        return devices;
    for (u16 index = 0; index < m_owner->module_count(); ++index) {
        device_module_i *module = m_owner->module_at(index);
        auto *identity = query<device_identity_i>(module);
        if (!identity || !query<device_dravel_i>(module))
            continue;
        dravel_device_record record{};
        record.vendor_id = identity->vid();
        record.product_id = identity->pid();
        QString name;
        module->name(name);
        for (int i = 0; i < std::min<int>(name.size(), name_units); ++i)
            record.name[i] = name.at(i).unicode();
        if (auto *keys = query<device_key_list_i>(module)) {
            QList<u32> values;
            keys->key_values(values);
            // The list's last value is not a key.
            for (int i = 0; i + 1 < values.size() && i < key_slots; ++i)
                record.keys[i] = values[i];
        }
        devices.append(record);
    }
    return devices;
}

void dravel_coordinator_c::remove_device(u16 vendor_id, u16 product_id)
{
    for (qsizetype i = 0; i < m_devices.size(); ++i)
        if (m_devices[i].vendor_id == vendor_id && m_devices[i].product_id == product_id) {
            m_devices.removeAt(i);
            return;
        }
}
