#pragma once
// The suite's own card in the general settings page: it offers a found update of the suite,
// shows its download with the percentage and lets it be cancelled, then offers to install it.
#include "settings/device_manager/module_panel_base_fm.h"

class orvex_panel_fm_c : public module_panel_base_fm_c {
    Q_OBJECT

public:
    orvex_panel_fm_c(device_mgr_settings_fm_c *page, QWidget *parent = nullptr);

    void init(u16 type, bool connected) override;
    void on_download_progress(int percent) override;

protected:
    void load_image() override;
    void refresh_update_state() override;
    void update_clicked() override;
    void option_clicked() override;
};
