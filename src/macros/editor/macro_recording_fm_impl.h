#pragma once
// The macro editor's parts, shared by the files of the form: building and laying out, recording,
// and editing.
#include "macros/editor/macro_event_panel.h"
#include "macros/editor/macro_input.h"
#include "macros/editor/macro_record_button.h"
#include "macros/editor/macro_recording_fm.h"
#include "macros/events/macro_recorder.h"
#include "widgets/forms/form_base.h"
#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/remap_overlay_fm.h"
#include "widgets/overlays/validate_name_overlay_fm.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>

class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class zorvik_button_c;
class zorvik_context_menu_c;
class zorvik_scaled_button_c;

/// Why the discard question was asked: the editor's Cancel, its close button, the page's back button.
inline constexpr u32 discard_on_cancel = 0;
inline constexpr u32 discard_on_close = 1;
inline constexpr u32 discard_on_back = 3;

/// A text of the suite by its id.
QString editor_text(u32 id);

class macro_recording_fm_c::impl : public QObject,
                                   public form_base_c,
                                   public confirm_overlay_fm_owner_i,
                                   public validate_name_overlay_fm_owner_i,
                                   public remap_overlay_owner_i {
public:
    impl(macro_recording_fm_c *form, macro_editor_page_i *page);
    ~impl() override;

    // form_base_c
    void retranslate(u16 language) override;
    void relayout() override;
    /// The trigger, delay and repeat of the macro shown, in the current language.
    void show_summary();

    // Overlay owners.
    void on_confirm_overlay_close(confirm_overlay_fm_c *overlay, bool confirmed) override;
    void validate_name(QString name, bool &valid, QString &hint) override;
    void on_validate_name_overlay_close(validate_name_overlay_fm_c *overlay) override;
    void on_remap_overlay_assign(quint32 index, quint8 usage) override;
    void on_remap_overlay_close() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    void build();
    /// The parts of `build`, in the order they are made.
    void build_top_panel(QGridLayout *grid);
    void build_editor_panel(QGridLayout *grid);
    void build_tab_controls();
    void build_start_hint();
    void connect_controls();
    void build_menus();
    void register_fonts();
    void layout_panel();
    void layout_name_area();
    void paint_name_area();
    void name_hover(bool in);
    void refresh_panel(int from = 0);
    void scroll_to_end();

    void set_record_button_paused(bool paused);
    void show_recording_look();
    void show_view_look();
    void on_btn_record_clicked();
    void btn_pause_record_clicked(bool checked);
    void on_btn_save_clicked();
    void on_btn_cancel_clicked();
    void on_btn_edit_clicked();
    void hook();
    void unhook();
    void on_input(const macro_input_event &event);
    void remove_ending_click(QWidget *clicked);

    void insert_key_pair(int index, u8 usage);
    void open_capture(bool edit, int index);

    macro_recording_fm_c *q;
    macro_editor_page_i *page;
    QString macro_name = QStringLiteral("NEW MACRO");
    // What the summary above the events shows, kept for a change of language.
    u16 summary_trigger = 0xFFFF;
    u32 summary_first_delay = 0;
    bool summary_various_delays = false;
    u16 summary_repeat = 0;
    bool edit_mode = false;
    u32 discard_reason = 0;
    macro_event_list_c events;
    macro_recorder_c recorder;
    macro_input_c *input = nullptr;
    macro_event_panel_c *panel = nullptr;
    macro_record_button_c *record_button = nullptr;
    QMap<quint8, QString> key_prints;

    QWidget *wg_top_panel = nullptr;
    QWidget *wg_macro_name_area = nullptr;
    QLineEdit *edit_macro_name = nullptr;
    zorvik_scaled_button_c *btn_close_macro = nullptr;
    QStackedWidget *tab_widget = nullptr;
    QWidget *tab_record = nullptr;
    QWidget *tab_edit = nullptr;
    zorvik_button_c *btn_cancel = nullptr;
    zorvik_button_c *btn_save = nullptr;
    zorvik_button_c *btn_edit = nullptr;
    zorvik_button_c *btn_delete_macro = nullptr;
    zorvik_button_c *btn_duplicate_macro = nullptr;
    zorvik_button_c *btn_record = nullptr;
    QLabel *lb_trigger = nullptr, *lb_delay = nullptr, *lb_repeat = nullptr;
    QLabel *lb_trigger_type = nullptr, *lb_delay_type = nullptr, *lb_repeat_type = nullptr;
    QLabel *lb_record_description = nullptr;
    QLabel *lb_start_creating = nullptr;
    QScrollArea *scroll_area = nullptr;
    QWidget *scroll_contents = nullptr;
    QWidget *key_font_carrier = nullptr;
    QWidget *delay_font_carrier = nullptr;

    zorvik_context_menu_c *keys_menu = nullptr;
    zorvik_context_menu_c *insert_menu = nullptr;
    zorvik_context_menu_c *edit_menu = nullptr;
    /// The event or group that the open menu acts on.
    int menu_target = -1;

    QPointer<confirm_overlay_fm_c> confirm_overlay;
    QPointer<validate_name_overlay_fm_c> rename_overlay;
    QPointer<remap_overlay_fm_c> edit_key_overlay;
    QPointer<remap_overlay_fm_c> insert_key_overlay;

    double name_icon_alpha = 0;
    double name_offset = 0;
    QPixmap edit_icon;
};
