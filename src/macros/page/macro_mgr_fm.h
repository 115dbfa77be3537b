#pragma once
// The macro manager page: the library's groups and macros in a functions panel, the macro editor
// beside them, the trigger cards, the recording options and the stop shortcut, the name and delete
// operations, and the export and import of macro files. It changes the library only through the
// manager, whose requests run later on the GUI thread.
#include "macros/editor/macro_editor_page.h"
#include "macros/manager/macro_page.h"
#include "macros/overlays/delete_macro_overlay_fm.h"
#include "macros/overlays/export_macro_overlay_fm.h"
#include "macros/overlays/import_macro_overlay_fm.h"
#include "macros/page/shortcut_capture.h"
#include "shared/key_menu_interfaces.h"
#include "widgets/forms/form_base.h"
#include "widgets/functions/functions_panel.h"
#include "widgets/overlays/validate_name_overlay_fm.h"
#include "widgets/overlays/wait_overlay_fm.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace platform {
class keyboard_capture_i;
}
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QVariantAnimation;
class cover_page_c;
class elide_label_c;
class macro_mgr_c;
class macro_recording_fm_c;
class medium_tooltip_c;
class trigger_mode_c;
class zorvik_button_c;
class zorvik_colorize_button_c;
class zorvik_context_menu_c;
class zorvik_fade_button_c;
class zorvik_switch_box_c;
class zorvik_tab_c;

class macro_mgr_fm_c : public QWidget,
                       public form_base_c,
                       public key_menu_item_client_i,
                       public msg_observer_i,
                       public macro_page_i,
                       public macro_editor_page_i,
                       public delete_macro_overlay_owner_i,
                       public validate_name_overlay_fm_owner_i,
                       public import_macro_overlay_owner_i,
                       public export_macro_overlay_owner_i,
                       public wait_overlay_owner_i {
    Q_OBJECT

public:
    static constexpr int fade_ms = 150;
    static constexpr int max_name_length = 78;

    explicit macro_mgr_fm_c(macro_mgr_c *mgr, QWidget *parent = nullptr);
    /// Writes the recording options and tells the manager.
    ~macro_mgr_fm_c() override;

    // interface_i
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override { form_base_c::on_listener_mgr_destroyed(mgr); }
    void retranslate(u16 language) override;
    void relayout() override;

    // key_menu_item_client_i: rows of the macro tree
    void on_item_clicked(key_menu_item_i *item) override;
    void on_item_context_menu(key_menu_item_i *item, QPoint global_position) override;
    // msg_observer_i: devices taking up the changed library
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    // macro_page_i: what the manager asks
    QWidget *widget() override { return this; }
    void show_main(QWidget *parent, QRect geometry) override;
    void show_new_macro(QWidget *parent, QRect geometry) override;
    void close_page() override;
    void fade_out_and_close() override { hide_page(); }
    void refresh_macro_list(int mode) override;
    void select_macro(macro_i *macro) override;
    void open_selected_macro() override { show_current_macro(); }
    void on_group_deleted(const QString &group) override;
    void on_macro_deleted(const QString &group, const QString &name) override;
    macro_recording_options recording_options() override;

    // macro_recording_options_i and macro_editor_page_i: what the editor asks
    bool is_keyboard_events() override;
    bool is_mouse_clicks() override;
    bool is_record_delays() override;
    bool is_fixed_delays() override;
    int fixed_delay() override;
    bool is_shortcut_enabled() override;
    QList<u8> shortcut_keys() override { return m_saved_shortcut; }
    u16 trigger_mode() override { return selected_trigger_mode(); }
    u16 repeat_count() override;
    bool name_taken(const QString &name) override { return is_macro_name_in_current_group(name); }
    void rename_macro_in_group(const QString &old_name, const QString &new_name) override;
    void save_macro_record(const macro_record &record) override;
    void show_macro_list() override;
    void back_to_list() override;
    void hide_page() override;
    void set_editing_locked(bool locked) override;
    void lock_for_recording() override;
    void unlock_editing() override;
    macro_i *current_macro() override;
    void show_current_macro() override;
    void close_macro() override;
    void duplicate_current_macro() override { duplicate_macro_member_menu_clicked(); }
    void delete_current_macro() override { delete_macro_member_menu_clicked(); }
    void show_edit_options() override;

    // delete_macro_overlay_owner_i
    void on_delete_overlay_closed(bool confirmed) override;
    void delete_group(QString group) override;
    void delete_macro(QString group, QString name) override;
    // validate_name_overlay_fm_owner_i
    void validate_name(QString name, bool &valid, QString &hint) override;
    void on_validate_name_overlay_close(validate_name_overlay_fm_c *overlay) override;
    // import_macro_overlay_owner_i
    bool macro_exists(QString group, QString name) override;
    bool macro_is_identical(QString group, macro_record record) override;
    bool import_macros(macro_group_list list) override;
    void on_import_overlay_closed() override;
    // export_macro_overlay_owner_i
    void on_export_overlay_closed(bool exported) override;
    // wait_overlay_owner_i
    void on_wait_overlay_close() override;

    /// Starts a new macro in the editor, named after "NEW MACRO" in the group shown.
    void start_new_macro();
    void end_new_macro_mode();
    void close_open_group();
    bool is_new_macro_mode() const { return m_new_macro_mode; }
    bool is_macro_name_in_current_group(const QString &name);
    /// `base` + "_2", "_3" ... : the first that the group lacks.
    QString unique_macro_name(const QString &group, const QString &base);
    QString new_macro_name();
    u16 selected_trigger_mode() const;
    void select_trigger_mode(u16 value);
    /// The trigger card and the repeat count of a macro being opened.
    void show_macro_options(macro_i *macro);
    void layout_trigger_modes();
    const QList<trigger_mode_c *> &trigger_modes() const { return m_trigger_modes; }
    /// The capture of the stop shortcut runs.
    bool is_capturing_shortcut() const { return m_capture != nullptr; }
    /// The keys of the capture in progress.
    const QList<u8> &captured_shortcut_keys() const { return m_shortcut_capture.captured(); }
    /// The shortcut as the editor field shows it.
    QString shortcut_text(const QList<u8> &usages) const;
    /// One key of the capture, on the GUI thread.
    void on_capture_key(u16 evdev_code, bool pressed);
    void remove_capture_hook();

    macro_recording_fm_c *recording_form() const { return m_recording_form; }
    functions_panel_c *functions_panel() const { return m_panel; }
    key_menu_item_i *selected_item() const { return m_selected_item; }
    delete_macro_overlay_fm_c *delete_overlay() const { return m_delete_overlay; }
    validate_name_overlay_fm_c *name_overlay() const;
    import_macro_overlay_fm_c *import_overlay() const { return m_import_overlay; }
    export_macro_overlay_fm_c *export_overlay() const { return m_export_overlay; }
    wait_overlay_fm_c *wait_overlay() const { return m_wait_overlay; }
    zorvik_context_menu_c *member_menu() const { return m_member_menu; }
    zorvik_context_menu_c *group_menu() const { return m_group_menu; }
    QPropertyAnimation *fade_animation() const { return m_fade.get(); }
    const QList<qint16> &busy_device_types() const { return m_busy_types; }

public Q_SLOTS:
    void on_btn_back_clicked();
    void on_btn_import_clicked();
    void on_btn_export_clicked();
    void fade_animation_finished();
    void show_macro_member_menu(QPoint position);
    void show_macro_group_menu(QPoint position);
    void duplicate_macro_member_menu_clicked();
    void rename_macro_member_menu_clicked();
    void delete_macro_member_menu_clicked();
    void rename_macro_group_menu_clicked();
    void delete_macro_group_menu_clicked();
    void on_tab_macro_pages_selectingTabChanged(int f_tab, ushort f_id);
    /// Both start a new macro.
    void on_btn_create_macro_clicked();
    void on_btn_new_macro_clicked();
    void on_btn_create_group_clicked();
    void on_switch_custom_delays_checkedStatusChanged(bool onoff);
    void on_switch_fixed_delays_checkedStatusChanged(bool onoff);
    void on_switch_record_delays_checkedStatusChanged(bool onoff);
    void on_btn_random_delay_clicked();
    void on_sb_delay_editingFinished();
    void on_switch_mouse_clicks_checkedStatusChanged(bool onoff);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The form, in the order it is built.
    void setup_form();
    QWidget *build_top_bar();
    QWidget *build_content();
    QWidget *build_side();
    QWidget *build_list_side();
    QWidget *build_edit_side();
    QWidget *build_actions_page();
    QWidget *build_delays_page();
    QWidget *build_trigger_page();
    QWidget *build_options_page();
    zorvik_switch_box_c *add_option(QWidget *parent, const char *name, int y, bool on, elide_label_c *&label,
                                    const char *label_name, const QString &text, int label_width = 211);
    void build_menus();
    void connect_form();
    void register_text_items();
    void layout_page();
    void apply_control_buttons_mask();

    void open_with(QWidget *parent, QRect geometry);
    void show_views(QWidget *side, QWidget *main);
    void clear_selection();
    bool recording() const;
    macro_i *macro_of(key_menu_item_i *item);
    void open_name_overlay(QPointer<validate_name_overlay_fm_c> &slot, u32 title, const QString &old_name,
                           const QString &name, bool accept_old_name);

    void create_trigger_modes();
    void paint_trigger_modes();
    void click_trigger_mode(QPointF position);
    void hover_trigger_modes(QPointF position);

    void read_recording_options();
    void save_recording_options();
    void apply_delay_enabling();

    void on_shortcut_editor_event(QEvent *event);
    void paint_shortcut_editor();
    void install_capture_hook();

    macro_mgr_c *m_mgr;
    std::unique_ptr<cover_page_c> m_cover;
    QPointer<functions_panel_c> m_panel;
    macro_recording_fm_c *m_recording_form = nullptr;
    zorvik_context_menu_c *m_member_menu = nullptr;
    zorvik_context_menu_c *m_group_menu = nullptr;
    medium_tooltip_c *m_tooltip = nullptr;
    key_menu_item_i *m_selected_item = nullptr;
    bool m_new_macro_mode = false;
    /// A rename asked for from the editor: the editor keeps its edits when the manager reports it.
    bool m_renaming_in_editor = false;

    QPointer<delete_macro_overlay_fm_c> m_delete_overlay;
    QPointer<validate_name_overlay_fm_c> m_rename_overlay;
    QPointer<validate_name_overlay_fm_c> m_duplicate_overlay;
    QPointer<validate_name_overlay_fm_c> m_create_group_overlay;
    QPointer<import_macro_overlay_fm_c> m_import_overlay;
    QPointer<export_macro_overlay_fm_c> m_export_overlay;
    QPointer<wait_overlay_fm_c> m_wait_overlay;
    /// What the rename overlay renames: a group, else a macro of `m_rename_group`.
    bool m_renaming_group = false;
    QString m_rename_group;

    QGraphicsOpacityEffect *m_opacity = nullptr;
    std::unique_ptr<QPropertyAnimation> m_fade;
    QWidget *m_font_carrier = nullptr;
    QList<trigger_mode_c *> m_trigger_modes;
    QList<qint16> m_busy_types;

    // The stop shortcut's editor.
    bool m_caret_visible = true;
    bool m_has_focus = false;
    QList<u8> m_saved_shortcut;
    shortcut_capture_c m_shortcut_capture;
    std::unique_ptr<platform::keyboard_capture_i> m_capture;
    /// Counts the captures: a key still on its way from an earlier one is dropped.
    quint64 m_capture_generation = 0;
    QColor m_editor_background{18, 21, 26, 0};
    QColor m_editor_text{255, 255, 255, 64};
    QVariantAnimation *m_background_animation = nullptr;
    QVariantAnimation *m_text_animation = nullptr;
    QTimer *m_caret_timer = nullptr;

    // The form's widgets.
    QWidget *wg_macro_page_center = nullptr;
    QWidget *wg_top_bar = nullptr;
    QLabel *lb_macro_mgr = nullptr;
    QLabel *lb_macro_group_name = nullptr;
    zorvik_colorize_button_c *btn_import = nullptr;
    zorvik_colorize_button_c *btn_export = nullptr;
    zorvik_fade_button_c *btn_back = nullptr;
    QWidget *wg_content = nullptr;
    QStackedWidget *tabWidget_main = nullptr;
    QWidget *tab_main_page = nullptr;
    QWidget *tab_macro_content = nullptr;
    QWidget *wg_macro_mark = nullptr;
    QLabel *lb_select_macro = nullptr;
    QLabel *lb_select_description = nullptr;
    zorvik_button_c *btn_create_macro = nullptr;
    QStackedWidget *wg_tabwidget = nullptr;
    QWidget *tab_macro_list = nullptr;
    QWidget *tab_edit_mode = nullptr;
    QWidget *wg_macros = nullptr;
    QWidget *wg_bottom = nullptr;
    zorvik_button_c *btn_create_group = nullptr;
    zorvik_button_c *btn_new_macro = nullptr;
    QLabel *lb_edit_mode = nullptr;
    zorvik_fade_button_c *btn_edit_mode_info = nullptr;
    zorvik_tab_c *tab_macro_pages = nullptr;
    QStackedWidget *tabWidget_edit = nullptr;
    QWidget *tab_actions = nullptr;
    QWidget *tab_delays = nullptr;
    QWidget *tab_trigger = nullptr;
    QWidget *tab_options = nullptr;
    QLabel *lb_add_action = nullptr;
    QList<zorvik_colorize_button_c *> m_action_buttons;
    elide_label_c *lb_action_delays = nullptr;
    QWidget *wg_delay_content = nullptr;
    zorvik_switch_box_c *switch_custom_delays = nullptr;
    elide_label_c *lb_custom_delays = nullptr;
    zorvik_switch_box_c *switch_fixed_delays = nullptr;
    elide_label_c *lb_fixed_delay = nullptr;
    QSpinBox *sb_delay = nullptr;
    zorvik_button_c *btn_random_delay = nullptr;
    elide_label_c *lb_macro_delays = nullptr;
    QWidget *wg_macro_repeat_content = nullptr;
    zorvik_switch_box_c *switch_repeat_macro = nullptr;
    elide_label_c *lb_repeat_macro = nullptr;
    QSpinBox *sb_repeat_macro = nullptr;
    elide_label_c *lb_select_trigger = nullptr;
    QWidget *wg_trigger_mode = nullptr;
    elide_label_c *lb_recording_options = nullptr;
    QWidget *wg_options = nullptr;
    zorvik_switch_box_c *switch_kb_event = nullptr;
    elide_label_c *lb_kb_events = nullptr;
    zorvik_switch_box_c *switch_mouse_clicks = nullptr;
    elide_label_c *lb_mouse_clicks = nullptr;
    zorvik_switch_box_c *switch_record_delays = nullptr;
    elide_label_c *lb_record_delays = nullptr;
    zorvik_switch_box_c *switch_wheel_scroll = nullptr;
    elide_label_c *lb_mouse_sheel_scroll = nullptr;
    elide_label_c *lb_short_to_start = nullptr;
    QWidget *wg_shortcut = nullptr;
    zorvik_switch_box_c *switch_shortcut = nullptr;
    elide_label_c *lb_shortcut_key = nullptr;
    QWidget *wg_shortcut_editor = nullptr;
};
