#pragma once
// The light page of every Quickdeck panel: the keys that the function is bound to, the second
// LED's option, the colour with the saved colours, the effect, its brightness and its speed. It
// keeps nothing: the user's edits go to the owner, and the owner's values come back through the
// setters, which never call the owner.
#include "quickdeck/colors/solid_color_list_panel.h"
#include "quickdeck/panels/editor_seam.h"
#include "widgets/forms/form_base.h"

#include <QButtonGroup>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;
class bound_keys_fm_c;
class card_button_c;
class solid_color_slider_c;

class qdf_general_edit_fm_c : public QWidget,
                              public form_base_c,
                              public general_light_view_i,
                              public solid_color_list_panel_owner_i {
    Q_OBJECT

public:
    explicit qdf_general_edit_fm_c(qdf_general_edit_owner_i *owner, QWidget *parent = nullptr);
    ~qdf_general_edit_fm_c() override;

    QWidget *widget() override { return this; }
    void set_function_id(int function_id) override;
    void set_effect(int effect) override;
    void set_speed(int speed) override;
    void set_brightness(int brightness) override;
    void set_color(QColor color) override;
    void set_display_option(int option) override;
    void set_effect_enabled(bool on) override;
    void set_speed_enabled(bool on) override;
    void set_brightness_enabled(bool on) override;

    void color_selected(const QColor &color) override;
    void open_color_panel() override;

    void retranslate(u16 language) override;

    solid_color_list_panel_c *color_list() const { return m_color_list; }
    bound_keys_fm_c *bound_keys() const { return wg_key_container; }

public Q_SLOTS:
    void on_slider_brightness_slider_value_changed(double f_value);
    void on_slider_speed_slider_value_changed(double f_value);
    void led2_options_Toggled(QAbstractButton *f_btn, bool f_toggled);
    void effect_Toggled(QAbstractButton *f_btn, bool f_toggled);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setup_form();
    QWidget *header(const QString &name, QLabel *&label, const QString &text, int side_margin = 24);
    QWidget *card_grid(const QString &name, const QList<QPair<card_button_c *, QPoint>> &cards, bool filler);
    card_button_c *card(const QString &name, const QString &text);
    QWidget *slider_row(const QString &name, solid_color_slider_c *&slider, const QString &slider_name);
    void apply_display_option(int option);

    qdf_general_edit_owner_i *m_owner;
    solid_color_list_panel_c *m_color_list = nullptr;
    bool m_effect_enabled = true, m_speed_enabled = true, m_brightness_enabled = true, m_color_enabled = true;
    QButtonGroup m_option_group;
    QButtonGroup m_effect_group;

    QScrollArea *scrollArea = nullptr;
    QLabel *lb_key_binded = nullptr, *lb_led2_option = nullptr, *lb_color_settings = nullptr,
           *lb_effect_settings = nullptr, *lb_brightness = nullptr, *lb_speed = nullptr;
    bound_keys_fm_c *wg_key_container = nullptr;
    QWidget *wg_color_settings = nullptr, *wg_color_container = nullptr, *wg_effect_settings = nullptr,
            *wg_effect_container = nullptr, *wg_brightness = nullptr, *wg_brightness_container = nullptr,
            *wg_speed = nullptr, *wg_speed_container = nullptr;
    card_button_c *btn_always_light_up = nullptr, *btn_follow_led_1 = nullptr, *btn_no_light_effect = nullptr,
                  *btn_fully_lit = nullptr, *btn_breathing = nullptr, *btn_blinking = nullptr;
    solid_color_slider_c *slider_brightness = nullptr, *slider_speed = nullptr;
};
