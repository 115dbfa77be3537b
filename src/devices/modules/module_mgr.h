#pragma once
#include "devices/detection/hid_detector.h"
#include "devices/modules/legacy_offer.h"
#include "shared/device_interfaces.h"
#include "shared/listener_list.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QLibrary;
class dravel_coordinator_c;

/// Learns of device arrivals and removals, loads the device modules that serve them and
/// answers which modules live and which devices are connected. GUI thread only.
class module_mgr_c : public QObject,
                     public module_mgr_i,
                     public hid_detector_client_i,
                     public listener_mgr_i,
                     public listener_i,
                     public msg_observer_i,
                     public generic_usage_i,
                     public download_orvex_1_overlay_owner_i {
public:
    /// `kernel` may be null; then most operations do nothing. `watch_devices`: whether the
    /// detector watches the system's devices.
    explicit module_mgr_c(orvex_kernel_i *kernel, bool watch_devices = true);
    ~module_mgr_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // module_mgr_i
    void init() override;
    void load_module(u16 type) override;
    void unload_module(u16 type) override;
    void set_define_value(u16 type, u16 component_type) override { m_define_values[type] = component_type; }
    void remove_define_value(u16 type) override { m_define_values.remove(type); }
    u16 module_count() override { return static_cast<u16>(m_modules.size()); }
    device_module_i *module_at(u16 index) override { return index < m_modules.size() ? m_modules[index] : nullptr; }
    device_module_i *find_module(u16 type) override;
    device_module_i *active_module() override { return m_active_module; }
    dravel_coordinator_i *dravel_coordinator() override;
    QList<u16> available_types() override;
    QList<u16> loaded_types() override { return m_loaded_types; }
    QList<u16> missing_module_types() override { return m_missing_types; }
    void set_active_module(device_module_i *module) override;
    void set_active_type(u16 type) override;

    // hid_detector_client_i
    void on_device_connected(u16 vendor_id, u16 product_id) override;
    void on_device_disconnected(u16 vendor_id, u16 product_id) override;

    // listener_mgr_i
    void add_listener(listener_i *listener) override { m_listeners.add(listener); }
    void remove_listener(listener_i *listener) override { m_listeners.remove(listener); }

    // listener_i
    void on_listener_mgr_destroyed(listener_mgr_i *) override {}

    // msg_observer_i
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    // generic_usage_i
    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString key, QByteArray data) override;

    // download_orvex_1_overlay_owner_i
    void on_overlay_closed() override;

    /// Makes the offer of the previous suite; without a factory the offer is never made.
    void set_legacy_offer_factory(legacy_offer_factory factory) { m_legacy_offer_factory = std::move(factory); }
    /// The queued offer of the previous suite, or null.
    queued_overlay_form_c *legacy_overlay() const { return m_legacy_overlay; }

    hid_detector_c *detector() const { return m_detector.get(); }

protected:
    void customEvent(QEvent *event) override;

private:
    void scan_products();
    /// Tells the kernel that the present devices may have changed.
    void refresh_for_device();
    bool find_usb_hub_parent(u16 vendor_id, u16 product_id);
    u16 device_type(u16 vendor_id, u16 product_id);
    void notify_missing_module(u16 type, u16 master);
    /// Whether only the previous product generation serves the device; its list changes then.
    bool track_legacy_device(u16 vendor_id, u16 product_id, bool arrived);
    void check_legacy_devices();
    /// The count of the previous generation's devices, then each as vendor id << 16 | product id.
    QByteArray legacy_payload() const;
    void on_modules_replaced();
    void on_type_changed(u16 old_type, u16 new_type);

    // The events that the manager posts to itself.
    static constexpr int load_event = 1000;
    static constexpr int unload_event = 1001;
    static constexpr int request_event = 1002;
    /// The key of a library: its file name up to the first dot.
    static QString library_key(const QString &path);

    /// The module library of a type; empty when the type's folder is no absolute path.
    QString module_path(u16 type);
    void load_module_now(u16 type);
    bool load_dll(const QString &path);
    void queue_unload(u16 type);
    void unload_module_now(u16 type);
    void unload_library(const QString &key, QLibrary *library);
    void release_devices();
    void unload_all();

    /// Calls every listener that answers `L`, over a copy of the list.
    template <class L, class F>
    void tell(F &&call)
    {
        m_listeners.notify([&](listener_i *listener) {
            if (auto *wanted = query<L>(listener))
                call(wanted);
        });
    }
    bool module_of_master_lives(u16 master);

    orvex_kernel_i *m_kernel;
    bool m_watch_devices;
    dravel_coordinator_c *m_coordinator = nullptr;
    std::unique_ptr<hid_detector_c> m_detector;
    device_module_i *m_active_module = nullptr;
    QList<device_module_i *> m_modules;
    QMap<QString, QList<device_module_i *>> m_modules_by_library;
    QMap<QString, QLibrary *> m_libraries;
    QMap<u16, u16> m_define_values;
    listener_list<listener_i> m_listeners;
    QList<u16> m_loaded_types;
    QList<u16> m_missing_types;
    QList<u16> m_unload_queue;
    QList<u32> m_legacy_devices;
    QTimer m_legacy_timer;
    legacy_offer_factory m_legacy_offer_factory;
    // It may die with the main window's overlay host.
    QPointer<queued_overlay_form_c> m_legacy_overlay;
};
