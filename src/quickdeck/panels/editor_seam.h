#pragma once
// Where the editors go in the function panels. A panel shows the editors that the installed
// builders make: the general light editor of a level, state or setting, the colour picker, and
// the editor of a panel's levels. Without a builder the panel shows its own parts only.
#include <QColor>

class QWidget;

/// What the general light editor tells its panel.
class qdf_general_edit_owner_i {
public:
    virtual void open_color_panel() = 0;
    virtual void color_changed(QColor color) = 0;
    virtual void brightness_changed(int brightness) = 0;
    virtual void speed_changed(int speed) = 0;
    virtual void effect_changed(int effect) = 0;
    virtual void display_option_changed(int option) = 0;

protected:
    ~qdf_general_edit_owner_i() = default;
};

/// What the colour picker tells its panel.
class solid_color_panel_owner_i {
public:
    virtual void color_changed(QColor color) = 0;

protected:
    ~solid_color_panel_owner_i() = default;
};

/// The general light editor as its panel fills it. Its setters show a value and never call the
/// owner back: only the user's edits reach the owner.
class general_light_view_i {
public:
    /// The editor's widget, which the panel takes as a page.
    virtual QWidget *widget() = 0;
    virtual void set_function_id(int function_id) = 0;
    virtual void set_effect(int effect) = 0;
    virtual void set_speed(int speed) = 0;
    virtual void set_brightness(int brightness) = 0;
    virtual void set_color(QColor color) = 0;
    virtual void set_display_option(int option) = 0;
    virtual void set_effect_enabled(bool on) = 0;
    virtual void set_speed_enabled(bool on) = 0;
    virtual void set_brightness_enabled(bool on) = 0;

protected:
    ~general_light_view_i() = default;
};

/// What a level editor tells its panel; the levels are those of the editor's current type.
class qdf_level_editor_owner_i {
public:
    virtual void monitor_type_changed(int type) = 0;
    /// The user opens the light of a level, state or setting.
    virtual void show_level(int level) = 0;
    virtual void threshold_changed(int level, int value) = 0;
    virtual void level_enabled_changed(int level, bool on) = 0;
    /// The streaming editor's choice of app.
    virtual void app_changed(unsigned app_id) = 0;

protected:
    ~qdf_level_editor_owner_i() = default;
};

// Each level editor's owner is the one level panel, by the name that its editor knows it by.
using qdf_battery_eitor_owner_i = qdf_level_editor_owner_i;
using qdf_performance_eitor_owner_i = qdf_level_editor_owner_i;
using qdf_performance_eitor_v2_owner_i = qdf_level_editor_owner_i;
using instant_call_eitor_owner_i = qdf_level_editor_owner_i;
using instant_msg_eitor_owner_i = qdf_level_editor_owner_i;
using streaming_eitor_owner_i = qdf_level_editor_owner_i;

/// The editor of a panel's levels (or states) as its panel fills it; like the general light
/// editor, its setters never call the owner back. It keeps the levels' colours.
class level_editor_view_i {
public:
    virtual QWidget *widget() = 0;
    virtual void set_monitor_type(int type) = 0;
    virtual void set_level_enabled(int type, int level, bool on) = 0;
    virtual void set_level_threshold(int type, int level, int value) = 0;
    virtual void set_level_color(int type, int level, QColor color) = 0;
    virtual QColor level_color(int type, int level) = 0;
    virtual void set_app_id(int app_id) = 0;

protected:
    ~level_editor_view_i() = default;
};

/// The kinds of level panels, by which the editor builder chooses its editor.
enum class level_panel_kind { battery, load, gpu, instant_call, instant_message, streaming };

/// The builders of the editors; each may be null. An editor is its widget, which the panel takes
/// as a page and deletes with itself.
struct qdf_editor_builders {
    general_light_view_i *(*general_light)(qdf_general_edit_owner_i *owner) = nullptr;
    QWidget *(*color_picker)(solid_color_panel_owner_i *owner, QWidget *parent) = nullptr;
    level_editor_view_i *(*level_editor)(level_panel_kind kind, qdf_level_editor_owner_i *owner) = nullptr;
    /// The card of an outside app that heads the call and message editors, made into `parent`.
    QWidget *(*app_card)(int app_id, QWidget *parent) = nullptr;
};

void set_qdf_editor_builders(const qdf_editor_builders &builders);
const qdf_editor_builders &qdf_editor_builders_now();
