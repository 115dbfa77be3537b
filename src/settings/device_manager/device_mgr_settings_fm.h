#pragma once
// The device manager page of the settings window: a card for each device family, grouped into
// connected devices, devices of the previous suite that can be migrated, and installed devices
// that are not connected. It rebuilds its cards as devices and modules come and go.
#include "shared/device_interfaces.h"
#include "widgets/forms/form_base.h"

#include <QMap>
#include <QWidget>

class QGridLayout;
class QLabel;
class QTimer;
class device_mgr_settings_c;
class module_panel_fm_c;
class zorvik_solid_button_c;

class device_mgr_settings_fm_c : public QWidget,
                                 public form_base_c,
                                 public device_connection_listener_i,
                                 public module_mgr_listener_i,
                                 public msg_observer_i {
    Q_OBJECT

public:
    device_mgr_settings_fm_c(device_mgr_settings_c *entry, QWidget *parent = nullptr);
    ~device_mgr_settings_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override;

    void rebuild_cards();
    /// The DISCONNECTED DEVICES group is shown: it has at least one card.
    bool shows_disconnected() const { return m_disconnected_shown; }
    void clear_cards();
    void update_migration_visibility();
    int section_position(int index) const;
    void show_transfer_overlay(u16 type);
    /// The entry is going: the page no longer calls it.
    void detach_entry() { m_entry = nullptr; }

    void retranslate(u16 language) override;
    void relayout() override;

    // device_connection_listener_i
    void on_device_connected(u16 type) override;
    void on_device_ready(u16 type) override {}
    void on_device_disconnected(u16 type) override;
    // module_mgr_listener_i
    void on_module_loaded(u16 type) override { rebuild_cards(); }
    void on_module_unloading(u16 type) override {}
    void on_module_unloaded(u16 type) override;
    void on_module_request(u16 value) override {}

    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    const QMap<u16, module_panel_fm_c *> &connected_cards() const { return m_connected; }
    const QMap<u16, module_panel_fm_c *> &available_cards() const { return m_available; }
    const QMap<u16, module_panel_fm_c *> &disconnected_cards() const { return m_disconnected; }
    QTimer *refresh_timer() const { return m_timer; }

public Q_SLOTS:
    void on_btn_update_all_clicked();
    void on_btn_migrate_all_clicked();

private:
    void build();
    void restart_timer(int ms);

    device_mgr_settings_c *m_entry;
    QTimer *m_timer = nullptr;
    listener_mgr_i *m_module_listeners = nullptr;
    QMap<u16, module_panel_fm_c *> m_connected;
    QMap<u16, module_panel_fm_c *> m_disconnected;
    QMap<u16, module_panel_fm_c *> m_available;
    bool m_rebuilt = false;
    bool m_disconnected_shown = false;

    QWidget *m_connected_devices = nullptr;
    QLabel *m_lb_connected = nullptr;
    zorvik_solid_button_c *m_update_all = nullptr;
    QWidget *m_connected_content = nullptr;
    QWidget *m_available_top_space = nullptr;
    QWidget *m_available_devices = nullptr;
    QLabel *m_lb_available = nullptr;
    zorvik_solid_button_c *m_migrate_all = nullptr;
    QWidget *m_available_content = nullptr;
    QWidget *m_disconnected_top_space = nullptr;
    QLabel *m_lb_disconnected = nullptr;
    QWidget *m_disconnected_content = nullptr;
};

/// The cards the page shows: the type that stands for each connected family, in the connected group
/// or among the previous suite's devices, and for each installed family that is not connected its row
/// in the disconnected group and its master type.
struct device_card_plan {
    QList<u16> connected, available;
    QList<QPair<int, u16>> disconnected;
};
device_card_plan plan_device_cards(module_mgr_i &modules);

/// Whether a module of a type related to `type` is busy (state 6), so that the page holds still.
bool related_module_busy(u16 type);
