#pragma once
// The device manager's entry in the settings window: page 1. It answers the window's questions
// about titles and sections and creates the device manager page in the container it is given.
#include "shared/framework.h"
#include "shared/settings_interfaces.h"

#include <QPointer>

class device_mgr_settings_fm_c;

class device_mgr_settings_c : public general_settings_i, public msg_observer_i {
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

    /// Opening the overlays that move devices between the previous suite and this one; they
    /// belong to the migration work and open nothing until it is there.
    void show_migration_overlay();
    void show_transfer_overlay(u16 type);

    /// The page is going: called from its destructor.
    void forget_form();

    device_mgr_settings_fm_c *form() const;

private:
    general_settings_mgr_i *m_owner;
    QPointer<device_mgr_settings_fm_c> m_form;
};
