#pragma once
// One panel for every key whose light depends on a level or a state: battery, load, graphics,
// call, message and streaming keys. A table gives its rows (monitor types) and their levels'
// start values; the panel keeps each level's effect, speed and brightness, shows a level's light
// in the general light editor and sends the user's edits to the function.
#include "quickdeck/panels/level_panel_link.h"
#include "quickdeck/panels/qdf_panel_fm_base.h"

#include <QList>
#include <memory>

class qdf_level_panel_c : public qdf_panel_fm_base_c, public qdf_level_editor_owner_i, public qdf_general_edit_owner_i {
    Q_OBJECT

public:
    struct level_light {
        int effect;
        int speed = 5;
        int brightness = 255;
    };
    /// The start values: a row of levels for each monitor type.
    using table = QList<QList<level_light>>;

    /// Setters that take no type act on row 0. A type or level outside the table is ignored.
    void set_function_id(int function_id);
    void set_monitor_type(int type);
    void set_level_enabled(int level, bool on) { set_level_enabled(0, level, on); }
    void set_level_enabled(int type, int level, bool on);
    void set_level_threshold(int level, int value) { set_level_threshold(0, level, value); }
    void set_level_threshold(int type, int level, int value);
    void set_level_effect(int level, int effect) { set_level_effect(0, level, effect); }
    void set_level_effect(int type, int level, int effect);
    void set_level_speed(int level, int speed) { set_level_speed(0, level, speed); }
    void set_level_speed(int type, int level, int speed);
    void set_level_brightness(int level, int brightness) { set_level_brightness(0, level, brightness); }
    void set_level_brightness(int type, int level, int brightness);
    void set_level_color(int level, QColor color) { set_level_color(0, level, color); }
    void set_level_color(int type, int level, QColor color);
    void set_display_option(int option);
    void set_app_id(int app_id);

    int function_id() const { return m_function_id; }
    int monitor_type() const { return m_type; }
    int display_option() const { return m_display_option; }
    int app_id() const { return m_app_id; }
    /// The stored light of a level; nothing for a level outside the table.
    std::optional<level_light> light(int type, int level) const;
    level_panel_kind kind() const { return m_kind; }
    level_editor_view_i *editor() const { return m_editor; }
    general_light_view_i *general_editor() const { return m_general; }
    /// The level that the general light editor shows; -1 while it shows none.
    int shown_level() const { return m_shown_level; }

    void go_back() override;

    // qdf_level_editor_owner_i
    void monitor_type_changed(int type) override;
    void show_level(int level) override;
    void threshold_changed(int level, int value) override;
    void level_enabled_changed(int level, bool on) override;
    void app_changed(unsigned app_id) override;

    // qdf_general_edit_owner_i
    void open_color_panel() override { open_color_picker(); }
    void color_changed(QColor color) override;
    void brightness_changed(int brightness) override;
    void speed_changed(int speed) override;
    void effect_changed(int effect) override;
    void display_option_changed(int option) override;

protected:
    /// `link`: the function's side, null without an owner. `app_id`: the app at the start.
    qdf_level_panel_c(level_panel_kind kind, table start, level_panel_link *link, QWidget *parent, int app_id = 0);
    ~qdf_level_panel_c() override;

    void picker_color_changed(QColor color) override;

private:
    bool holds(int type, int level) const;
    /// Whether the general light editor shows that level of the current type.
    bool shows(int type, int level) const;
    /// The shown level, when the general light editor and an owner are there.
    std::optional<int> edited_level() const;
    template <class F>
    void store(int type, int level, int level_light::*member, int value, F &&show);

    const level_panel_kind m_kind;
    table m_lights;
    std::unique_ptr<level_panel_link> m_link;
    level_editor_view_i *m_editor = nullptr;
    general_light_view_i *m_general = nullptr;
    int m_function_id = 0;
    int m_type = 0;
    int m_display_option = 0;
    int m_app_id = 0;
    int m_shown_level = -1;
};
