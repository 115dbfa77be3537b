#include "devices/detection/hid_detector.h"

#include "platform/hid_devices.h"
#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/hid_api.h"
#include "shared/settings_accessors.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <cstring>

namespace {

constexpr int change_event = 1000;

QVariant pack(bool arrived, u16 vendor_id, u16 product_id)
{
    return QVariant::fromValue<qulonglong>(qulonglong(arrived) << 32 | u32(vendor_id) << 16 | product_id);
}

/// Product ids of a list, each once, after those already collected; frees the list.
QList<u16> add_ids(hid_device_info *list, QList<u16> &ids)
{
    QList<u16> added;
    for (auto *record = list; record; record = record->next)
        if (!ids.contains(record->product_id)) {
            ids.append(record->product_id);
            added.append(record->product_id);
        }
    hid_free_enumeration(list);
    return added;
}

} // namespace

QList<iid> read_guid_list(const QByteArray &bytes)
{
    byte_reader reader(bytes);
    QList<iid> result;
    const auto count = reader.i32();
    for (qint32 i = 0; count && i < *count; ++i) {
        const auto element = reader.bytes();
        if (!element)
            return {};
        iid id{};
        std::memcpy(id.bytes, element->constData(), std::min<qsizetype>(element->size(), sizeof id.bytes));
        result.append(id);
    }
    return result;
}

hid_detector_c::hid_detector_c(hid_detector_client_i *client, QObject *parent, bool watch)
    : QObject(parent), m_client(client)
{
    if (watch)
        m_watch = platform::device_watch_i::install([this](bool arrived, std::uint16_t vid, std::uint16_t pid) {
            post_custom_event_value(this, change_event, pack(arrived, vid, pid));
        });
}

hid_detector_c::~hid_detector_c()
{
    // The watch's thread ends first, so that nothing is posted to a detector that is gone.
    m_watch.reset();
}

void hid_detector_c::customEvent(QEvent *event)
{
    if (event->type() != change_event)
        return;
    const auto value = static_cast<custom_event_c *>(event)->payload().toULongLong();
    notify(value >> 32, static_cast<u16>(value >> 16), static_cast<u16>(value));
}

void hid_detector_c::notify(bool arrived, u16 vendor_id, u16 product_id)
{
    if (!m_client)
        return;
    const u32 value = u32(vendor_id) << 16 | product_id;
    if (arrived)
        queue(m_arrivals, m_arrival_timer, value, true);
    else
        queue(m_removals, m_removal_timer, value, false);
}

void hid_detector_c::queue(QList<u32> &pending, QTimer *&timer, u32 value, bool arrivals)
{
    if (pending.contains(value))
        return;
    pending.append(value);
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, arrivals] {
            if (arrivals)
                flush(m_arrivals, m_arrival_timer, true);
            else
                flush(m_removals, m_removal_timer, false);
        });
    }
    timer->start(settle_ms);
}

void hid_detector_c::flush(QList<u32> &pending, QTimer *timer, bool arrivals)
{
    timer->stop();
    // Taken first: a client that causes new notifications adds them to a fresh list.
    const QList<u32> values = std::exchange(pending, {});
    for (u32 value : values) {
        if (arrivals)
            m_client->on_device_connected(static_cast<u16>(value >> 16), static_cast<u16>(value));
        else
            m_client->on_device_disconnected(static_cast<u16>(value >> 16), static_cast<u16>(value));
    }
}

QList<u16> hid_detector_c::enumerate_present_pids(u16 vendor_id)
{
    auto *settings = query<generic_usage_i>(get_settings_tool());
    if (!settings)
        return {};
    QList<u16> ids;
    add_ids(hid_enumerate(vendor_id, 0), ids);
    add_ids(hid_enumerate_com_device(vendor_id, 0), ids);
    QByteArray classes;
    if (settings->get(QStringLiteral("HID_GUIDs"), classes))
        for (const iid &interface : read_guid_list(classes))
            for (u16 id : add_ids(hid_enumerate_device_by_guid(vendor_id, 0, interface), ids))
                qDebug().noquote() << "GIP " + QString::number(id, 16);
    return ids;
}

bool hid_detector_c::is_present(u16 vendor_id, u16 product_id)
{
    return enumerate_present_pids(vendor_id).contains(product_id);
}

bool hid_detector_c::below_hub(u16 vendor_id, u16 product_id, u16 hub_vendor_id, u16 hub_product_id)
{
    switch (platform::hid_devices_i::instance().below_hub(vendor_id, product_id, hub_vendor_id, hub_product_id)) {
    case platform::hub_search::below:
        return true;
    case platform::hub_search::no_device:
        qDebug() << "No present child device matched child VID/PID";
        return false;
    case platform::hub_search::no_hub:
        qDebug() << "No present hub matched hub VID/PID + hub GUID";
        return false;
    case platform::hub_search::elsewhere:
        break;
    }
    return false;
}
