#pragma once
#include "shared/device_interfaces.h"

#include <QObject>

/// Posts the layer shifts that modules report as message 36, from the GUI thread, and keeps the
/// list of devices that take part.
class dravel_coordinator_c : public QObject, public dravel_coordinator_i {
public:
    /// `owner` may be null; then only the stored devices are listed.
    explicit dravel_coordinator_c(module_mgr_i *owner) : m_owner(owner) {}

    void *query_interface(const iid &asked) override { return answer_query<dravel_coordinator_i>(this, asked); }
    void release() override { delete this; }

    void notify_shift(u16 vendor_id, u16 product_id, u8 a, u8 b) override;
    QList<dravel_device_record> collect_devices() override;
    void set_devices(QList<dravel_device_record> devices) override { m_devices = std::move(devices); }
    void remove_device(u16 vendor_id, u16 product_id) override;

protected:
    void customEvent(QEvent *event) override;

private:
    module_mgr_i *m_owner;
    QList<dravel_device_record> m_devices;
};
