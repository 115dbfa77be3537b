#pragma once
#include "shared/framework.h"

#include <QList>
#include <QObject>
#include <memory>

class QTimer;
namespace platform {
class device_watch_i;
}

/// The one client of the detector; never queried.
class hid_detector_client_i {
public:
    virtual void on_device_connected(u16 vendor_id, u16 product_id) = 0;
    virtual void on_device_disconnected(u16 vendor_id, u16 product_id) = 0;
    virtual ~hid_detector_client_i() = default;
};

/// Turns the arrivals and removals of device interfaces into one call on the client for each
/// (vendor id, product id), once no new pair came for the settle time, so that one plug or
/// unplug makes one call. Lives on the GUI thread.
class hid_detector_c : public QObject {
public:
    static constexpr int settle_ms = 500;

    /// `watch`: whether to watch the system's devices (a test reports changes itself).
    explicit hid_detector_c(hid_detector_client_i *client, QObject *parent = nullptr, bool watch = true);
    ~hid_detector_c() override;

    /// A device interface arrived or left.
    void notify(bool arrived, u16 vendor_id, u16 product_id);

    /// Distinct product ids of the vendor's present interfaces, in discovery order: HID
    /// interfaces, serial ports, and the interface classes of the settings tool's "HID_GUIDs".
    QList<u16> enumerate_present_pids(u16 vendor_id);
    bool is_present(u16 vendor_id, u16 product_id);
    /// Whether the device sits below a present USB hub with the given ids.
    bool below_hub(u16 vendor_id, u16 product_id, u16 hub_vendor_id, u16 hub_product_id);

protected:
    void customEvent(QEvent *event) override;

private:
    void queue(QList<u32> &pending, QTimer *&timer, u32 value, bool arrivals);
    void flush(QList<u32> &pending, QTimer *timer, bool arrivals);

    hid_detector_client_i *m_client;
    QList<u32> m_arrivals;
    QList<u32> m_removals;
    QTimer *m_arrival_timer = nullptr;
    QTimer *m_removal_timer = nullptr;
    std::unique_ptr<platform::device_watch_i> m_watch;
};

/// Interface classes from data-stream bytes: a qint32 count, then for each a byte array whose
/// first 16 bytes are the id in memory order. Empty when the bytes end early.
QList<iid> read_guid_list(const QByteArray &bytes);
