#pragma once
// The module object of one simulated device family: it finds its device through the exported
// HID functions, reads its reports on a thread of its own and tells the suite of its battery.
#include "sample_device_link.h"
#include "sample_key_assignments.h"
#include "sample_lighting.h"
#include "sample_quickdeck_keys.h"
#include "sample_service_reports.h"
#include "shared/device_interfaces.h"
#include "shared/macro_interfaces.h"

#include <QObject>
#include <QPointer>

class sample_keys_page_c;
class sample_gamepad_c;
class sample_gamepad_page_c;
class sample_media_page_c;

class sample_device_c final : public QObject,
                              public device_module_i,
                              public module_ui_i,
                              public device_identity_i,
                              public device_dravel_i,
                              public device_key_list_i,
                              public listener_i,
                              public macro_mgr_listener_i,
                              public generic_usage_i,
                              public msg_observer_i,
                              public profile_mgr_owner_i,
                              public profile_mgr_i {
public:
    explicit sample_device_c(u16 type);
    ~sample_device_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // device_module_i
    void name(QString &out) override { out = m_name; }
    u16 type() override { return m_type; }
    /// 8 for a device of the previous suite until it is migrated, and again once it is handed back.
    u16 module_state() override { return m_link.previous_suite() && !m_migrated ? previous_suite_state : 0; }
    profile_mgr_owner_i *profile_owner() override { return this; }
    void init(orvex_kernel_i *kernel) override;
    void show(QWidget *container, u16 page) override;
    void select_bookmark(u16 bookmark) override;
    void hide() override;
    QWidget *tile() override { return nullptr; }
    void bookmarks(QList<module_bookmark> &out) override;
    void start_update() override {}

    // module_ui_i
    void connection_name(QString &out) override { out = QStringLiteral("USB"); }
    int connection_kind() override { return 0; }
    bool has_battery() override { return true; }
    int battery_level() override { return m_link.battery(); }
    bool is_charging() override { return false; }
    void info_rows(QList<module_info_row> &out) override;
    void menu_entries(QList<module_menu_entry> &out) override;

    // device_identity_i
    u16 vid() override { return m_vendor_id; }
    u16 pid() override { return m_product_id; }

    // device_key_list_i
    void key_values(QList<u32> &out) override { out.clear(); }

    // listener_i, macro_mgr_listener_i: the changes of the macro library, each logged
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override;
    void on_macros_imported() override;
    void on_group_renamed(QString old_name, QString new_name) override;
    void on_macro_renamed(QString group, QString old_name, QString new_name) override;
    void on_group_added(QString group) override;
    void on_group_removed(QString group) override;
    void on_macro_added(QString group, QString name) override;
    void on_macro_removed(QString group, QString name) override;

    // generic_usage_i
    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    /// "ExportProfiles": writes the device's profiles into the folder that the data name.
    bool trigger(QString key, QByteArray data) override;

    // msg_observer_i: arrivals and removals of the device; a changed macro library is taken up
    // between messages 11 and 12.
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    // profile_mgr_owner_i, profile_mgr_i
    profile_mgr_i *profile_mgr() override { return this; }
    void profile_value(QVariant &out, int index, QString key) override;
    int current_profile() override { return m_profile; }
    void set_current_profile(int index) override;
    int profile_count() override { return profile_slots; }

    static constexpr int profile_slots = 5;
    static constexpr u16 previous_suite_state = 8;

protected:
    void customEvent(QEvent *event) override;
    /// The main window's close: the last moment at which the service still takes commands.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open_device();
    void close_device();
    QWidget *make_page();
    /// The shown section's lines, after a bookmark, battery or profile change.
    void update_page();
    void take_up_macros();
    /// The keys page lists the library's macros anew.
    void refresh_keys_page();
    bool is_headset() const;
    /// The card's picture of the device, by its category.
    QString device_picture() const;
    /// The tray's battery icon: its pictures, its tooltip and whether it shows.
    bool battery_tray_icon(QByteArray &out) const;
    /// A gamepad's readings come through the game-controller library, only while its page is shown.
    bool is_gamepad() const;
    void start_gamepad_input();
    /// Message 40: the device moves to this suite (with its profiles when asked) or back.
    void on_migration(const QByteArray &payload);
    /// The active profile that the previous suite kept for the device, in its data folder.
    void take_previous_profiles();

    const u16 m_type;
    u16 m_vendor_id = 0;
    u16 m_product_id = 0;
    QString m_name;
    sample_device_link_c m_link;
    int m_profile = 0;
    // The page lives in the main window while shown and may go with it.
    QPointer<QWidget> m_page;
    std::unique_ptr<sample_lighting_c> m_lighting;
    std::unique_ptr<sample_quickdeck_keys_c> m_quickdeck_keys;
    QPointer<QWidget> m_lighting_page;
    std::unique_ptr<sample_key_assignments_c> m_key_assignments;
    QPointer<sample_keys_page_c> m_keys_page;
    std::unique_ptr<sample_gamepad_c> m_gamepad;
    QPointer<sample_gamepad_page_c> m_gamepad_page;
    QPointer<sample_media_page_c> m_media_page; ///< the headset's sound and media section
    bool m_shown = false;
    bool m_migrated = false;
    /// The macro manager while this device listens to it.
    listener_mgr_i *m_macros = nullptr;
    /// While the page is shown.
    sample_service_reports_c m_reports;
};
