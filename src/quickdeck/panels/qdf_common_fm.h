#pragma once
// The panel of the functions with one light setting (mute, volume, media, profiles, the suite's
// key): its main page is the general light editor, and every change goes to the function.
#include "quickdeck/panels/qdf_panel_fm_base.h"

class quickdeck_common_fm_owner_i;

class qdf_common_fm_c : public qdf_panel_fm_base_c, public qdf_general_edit_owner_i {
    Q_OBJECT

public:
    qdf_common_fm_c(quickdeck_common_fm_owner_i *owner, QWidget *parent = nullptr);
    ~qdf_common_fm_c() override;

    void set_function_id(int function_id);
    void set_effect(int effect);
    void set_speed(int speed);
    void set_brightness(int brightness);
    void set_color(QColor color);
    void set_display_option(int option);
    void set_effect_enabled(bool on);
    void set_speed_enabled(bool on);
    void set_brightness_enabled(bool on);

    void go_back() override;

    // qdf_general_edit_owner_i
    void open_color_panel() override { open_color_picker(); }
    void color_changed(QColor color) override;
    void brightness_changed(int brightness) override;
    void speed_changed(int speed) override;
    void effect_changed(int effect) override;
    void display_option_changed(int option) override;

    general_light_view_i *general_editor() const { return m_general; }

protected:
    void picker_color_changed(QColor color) override;

private:
    quickdeck_common_fm_owner_i *m_owner;
    general_light_view_i *m_general = nullptr;
};
