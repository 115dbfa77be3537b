#pragma once
// The card of one device type in the device manager page: the device's picture, whether an
// update of its module, pictures or firmware waits, and its module's menu.
#include "settings/device_manager/module_panel_base_fm.h"

#include <QMap>

class module_panel_fm_c : public module_panel_base_fm_c {
    Q_OBJECT

public:
    module_panel_fm_c(device_mgr_settings_fm_c *page, QWidget *parent = nullptr);

    void init(u16 type, bool connected) override;

    /// The first picture under `folder`, `depth` levels deep at most, whose name ends with
    /// "_disable.png" and holds `name` (both without regard to case); "" when none.
    static QString find_disabled_image(const QString &name, const QString &folder, int depth);
    /// The module's pictures by module state, from its "ModuleStatusImage" value.
    static QMap<qint16, QString> module_status_images(device_module_i *module);

protected:
    void load_image() override;
    void refresh_update_state() override;
    void update_clicked() override;
    void option_clicked() override;
};
