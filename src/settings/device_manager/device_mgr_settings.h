#pragma once
// The device manager's entry in the settings window: page 1. It answers the window's questions
// about titles and sections and creates the device manager page in the container it is given.
#include "settings/migration/migration_overlay_base_fm.h"
#include "shared/framework.h"
#include "shared/settings_interfaces.h"

#include <QPointer>

class device_mgr_settings_fm_c;
class migration_overlay_fm_c;
class orvex_1_transfer_overlay_fm_c;

class device_mgr_settings_c : public general_settings_i, public msg_observer_i, public migration_overlay_owner_i {
public:
    /// `owner` is the settings window's manager, asked to refresh its section list when the
    /// previous suite's devices are known; it may be null.
    explicit device_mgr_settings_c(general_settings_mgr_i *owner);
    ~device_mgr_settings_c() override;

    void *query_interface(const iid &asked) override;
    void release() override;

    unsigned get_page_id() override;
    QString get_title() override;
    QString get_icon_path() override;
    int get_section_count() override;
    QString get_section_title(unsigned index) override;
    int get_section_position(unsigned index) override;
    void show_form(QWidget *container) override;
    void close_form() override;

    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// A connected device is driven by the previous suite and can be migrated.
    static bool has_migratable_module();

    /// The overlays that move devices between the previous suite and this one, one of each kind
    /// at a time: nothing while one is open.
    void show_migration_overlay();
    void show_transfer_overlay(u16 type);
    migration_overlay_fm_c *migration_overlay() const;
    orvex_1_transfer_overlay_fm_c *transfer_overlay() const;

    // migration_overlay_owner_i: the overlay is deleted later and forgotten.
    void on_overlay_closed(migration_overlay_base_fm_c *overlay) override;

    /// The page showed or hid a group: the settings window lists its sections again.
    void sections_changed();

    /// The page is going: called from its destructor.
    void forget_form();

    device_mgr_settings_fm_c *form() const;

private:
    general_settings_mgr_i *m_owner;
    QPointer<device_mgr_settings_fm_c> m_form;
    // Either may die with the main window's overlay host.
    QPointer<migration_overlay_fm_c> m_migration_overlay;
    QPointer<orvex_1_transfer_overlay_fm_c> m_transfer_overlay;
};
