// The page's widget tree, its texts and the placing that depends on its size.
#include "macros/editor/macro_recording_fm.h"
#include "macros/page/macro_mgr_fm.h"
#include "macros/page/trigger_mode.h"
#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/toggles/zorvik_switch_box.h"
#include "widgets/tooltips/medium_tooltip.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace overlay_kit;

namespace {

const QColor white{255, 255, 255, 255};
const QString panel_gradient =
    QStringLiteral("qradialgradient(cx:0.5, cy:0.5, radius:0.8, fx:0.5, fy:0.5, stop:0 rgb(32, 39, 49), "
                   "stop:1 rgb(22, 25, 31))");
const QString option_label_style =
    QStringLiteral("QLabel{color: rgb(255, 255, 255);} QLabel:disabled{color: rgba(255, 255, 255, 153);}");
const QString spin_box_style = QStringLiteral(
    "QSpinBox{border: none; background: rgb(18, 21, 26); border-radius: 2px; color: white; padding-left: 5px;}"
    "QSpinBox:disabled{background: transparent; color: rgba(255, 255, 255, 64);}");

struct text_row {
    QWidget *macro_mgr_fm_c::*widget;
    u32 text;
};

/// A hidden stack of pages, as the form's tab widgets whose bars show nothing.
QStackedWidget *make_stack(QWidget *parent, const QString &name, const QString &background)
{
    auto *stack = new QStackedWidget(parent);
    stack->setObjectName(name);
    stack->setFocusPolicy(Qt::NoFocus);
    stack->setStyleSheet(
        QStringLiteral("QStackedWidget#%1{background: %2; border: none; border-radius: 6px;}").arg(name, background));
    return stack;
}

QWidget *make_area(QWidget *parent, const QString &name, const QString &style)
{
    auto *area = new QWidget(parent);
    area->setObjectName(name);
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("QWidget#%1{%2}").arg(name, style));
    return area;
}

/// The strip of fixed height 48 above an option section, with its white caption.
QWidget *make_header(QWidget *parent, const QString &name, elide_label_c *&label, const QString &label_name,
                     const QString &text)
{
    QWidget *header = make_area(parent, name, QStringLiteral("border-bottom: 1px solid rgba(255, 255, 255, 13);"));
    header->setFixedHeight(48);
    label = new elide_label_c(header);
    label->setObjectName(label_name);
    label->set_elide_enable(true);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: white;"));
    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(16, 20, 0, 10);
    grid->addWidget(label);
    return header;
}

/// The column of an option page: a header strip, then its rows.
QVBoxLayout *page_column(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

zorvik_button_c *make_pill(QWidget *parent, const QString &name, const QString &icon, const QString &text)
{
    zorvik_button_c *button = make_button(parent, name, icon, zorvik_button_c::LEFT, white, white, text);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QSpinBox *make_spin_box(QWidget *parent, const QString &name, const QString &suffix, int low, int high, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setStyleSheet(spin_box_style);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    box->setSuffix(suffix);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

void macro_mgr_fm_c::setup_form()
{
    setObjectName(QStringLiteral("macro_mgr_fm_c"));
    setWindowTitle(QStringLiteral("Form"));
    resize(977, 696);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    wg_macro_page_center =
        make_area(this, QStringLiteral("wg_macro_page_center"), QStringLiteral("background: #12151A;"));
    grid->addWidget(wg_macro_page_center);

    auto *center = new QGridLayout(wg_macro_page_center);
    center->setContentsMargins(0, 0, 0, 0);
    center->setSpacing(0);
    auto *left_bar = make_area(wg_macro_page_center, QStringLiteral("wg_left_bar"), QString());
    left_bar->setFixedWidth(48);
    left_bar->setFocusPolicy(Qt::ClickFocus);
    btn_back = new zorvik_fade_button_c(left_bar);
    btn_back->setObjectName(QStringLiteral("btn_back"));
    btn_back->setGeometry(0, 0, 48, 48);
    btn_back->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_normal.png")));
    btn_back->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_press.png")));
    btn_back->set_press_pixmap(kit::picture(QStringLiteral(":/resource/graphic/settings/back_press.png")));
    center->addWidget(left_bar, 0, 0, 2, 1);
    center->addWidget(build_top_bar(), 0, 1);

    auto *main = make_area(wg_macro_page_center, QStringLiteral("wg_main_1"), QString());
    main->setFocusPolicy(Qt::ClickFocus);
    auto *columns = new QGridLayout(main);
    columns->setContentsMargins(16, 16, 16, 16);
    columns->setSpacing(16);
    columns->addWidget(build_content(), 0, 0);
    columns->addWidget(build_side(), 0, 1);
    center->addWidget(main, 1, 1);
}

QWidget *macro_mgr_fm_c::build_top_bar()
{
    wg_top_bar = make_area(wg_macro_page_center, QStringLiteral("wg_top_bar"), QString());
    wg_top_bar->setFixedHeight(72);
    wg_top_bar->setFocusPolicy(Qt::ClickFocus);
    lb_macro_mgr = make_label(wg_top_bar, QStringLiteral("lb_macro_mgr"), QStringLiteral("color: white;"),
                              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MACRO MANAGER"));
    lb_macro_mgr->setWordWrap(false);
    lb_macro_mgr->setGeometry(20, 10, 551, 31);
    lb_macro_group_name = make_label(wg_top_bar, QStringLiteral("lb_macro_group_name"),
                                     QStringLiteral("color: rgba(255, 255, 255, 153);"),
                                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MY MACROS"));
    lb_macro_group_name->setWordWrap(false);
    lb_macro_group_name->setGeometry(20, 50, 551, 16);
    auto make_top_button = [&](const QString &name, const QString &icon, const QString &text, QRect at) {
        auto *button = new zorvik_colorize_button_c(wg_top_bar);
        button->setObjectName(name);
        button->setText(text);
        button->setGeometry(at);
        button->setLayoutDirection(Qt::RightToLeft);
        button->set_pixmap(kit::picture(icon));
        button->set_normal_color(QColor(255, 255, 255, 128));
        button->set_select_color(QColor(255, 255, 255, 153));
        button->set_hover_color(white);
        button->set_icon_align_style(2);
        return button;
    };
    btn_export = make_top_button(QStringLiteral("btn_export"),
                                 QStringLiteral(":/icons/resource/graphic/icons/Basics/Export.png"),
                                 QStringLiteral("EXPORT MACROS"), {760, 40, 146, 24});
    btn_import = make_top_button(QStringLiteral("btn_import"),
                                 QStringLiteral(":/icons/resource/graphic/icons/Basics/Import.png"),
                                 QStringLiteral("IMPORT MACROS"), {565, 40, 161, 24});
    return wg_top_bar;
}

QWidget *macro_mgr_fm_c::build_content()
{
    wg_content = make_area(nullptr, QStringLiteral("wg_content"),
                           QStringLiteral("background: %1; border-radius: 6px;").arg(panel_gradient));
    tabWidget_main = make_stack(wg_content, QStringLiteral("tabWidget_main"), QStringLiteral("rgb(24, 28, 34)"));
    auto *grid = new QGridLayout(wg_content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(tabWidget_main);

    tab_main_page = make_panel(nullptr, QStringLiteral("tab_main_page"));
    wg_macro_mark = make_picture(tab_main_page, QStringLiteral("wg_macro_mark"),
                                 QStringLiteral(":/resource/graphic/icons/macro/macro_mark.png"), 48, 48);
    lb_select_macro = make_label(tab_main_page, QStringLiteral("lb_select_macro"), QStringLiteral("color: white;"),
                                 Qt::AlignCenter, QStringLiteral("SELECT OR \nCREATE A MACRO"));
    lb_select_description = make_label(
        tab_main_page, QStringLiteral("lb_select_description"), description_style, Qt::AlignCenter,
        QStringLiteral("Select a macro to edit, delete it, or you can create new macros to your macro group."));
    btn_create_macro =
        make_pill(tab_main_page, QStringLiteral("btn_create_macro"),
                  QStringLiteral(":/icons/resource/graphic/icons/plus_small.png"), QStringLiteral("Create a macro"));
    btn_create_macro->setGeometry(170, 380, 190, 40);
    tab_macro_content = make_panel(nullptr, QStringLiteral("tab_macro_content"));
    tabWidget_main->addWidget(tab_main_page);
    tabWidget_main->addWidget(tab_macro_content);
    return wg_content;
}

QWidget *macro_mgr_fm_c::build_side()
{
    auto *side = make_area(nullptr, QStringLiteral("wg_macro_list"),
                           QStringLiteral("background: %1; border-radius: 6px;").arg(panel_gradient));
    side->setFixedWidth(352);
    wg_tabwidget = make_stack(side, QStringLiteral("wg_tabwidget"), QStringLiteral("transparent"));
    wg_tabwidget->addWidget(build_list_side());
    wg_tabwidget->addWidget(build_edit_side());
    auto *grid = new QGridLayout(side);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(wg_tabwidget);
    return side;
}

QWidget *macro_mgr_fm_c::build_list_side()
{
    tab_macro_list = make_panel(nullptr, QStringLiteral("tab_macro_list"));
    wg_macros = make_panel(tab_macro_list, QStringLiteral("wg_macros"));
    wg_bottom = make_panel(tab_macro_list, QStringLiteral("wg_bottom"));
    wg_bottom->setFixedHeight(40);
    btn_create_group = make_pill(wg_bottom, QStringLiteral("btn_create_group"),
                                 QStringLiteral(":/resource/graphic/icons/new_folder.png"), QString());
    btn_create_group->set_icon_gap(8.0);
    btn_create_group->setGeometry(24, 0, 40, 40);
    btn_new_macro =
        make_pill(wg_bottom, QStringLiteral("btn_new_macro"),
                  QStringLiteral(":/icons/resource/graphic/icons/plus_small.png"), QStringLiteral("New Macro"));
    btn_new_macro->setGeometry(180, 0, 151, 40);
    auto *grid = new QGridLayout(tab_macro_list);
    grid->setContentsMargins(0, 0, 0, 24);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(15);
    grid->addWidget(wg_macros, 0, 0);
    grid->addWidget(wg_bottom, 1, 0);
    return tab_macro_list;
}

QWidget *macro_mgr_fm_c::build_edit_side()
{
    tab_edit_mode = make_panel(nullptr, QStringLiteral("tab_edit_mode"));
    QWidget *head = make_area(tab_edit_mode, QStringLiteral("wg_edit_mode"),
                              QStringLiteral("background: %1; border: 1px solid rgba(255, 255, 255, 13); "
                                             "border-top-left-radius: 6px; border-top-right-radius: 6px;")
                                  .arg(panel_gradient));
    head->setFixedHeight(80);
    // Two shades over the header's gradient, inside its border: darker at the left, and darker
    // towards every edge.
    const QString top_corners = QStringLiteral("border: none; border-top-left-radius: 5px; "
                                               "border-top-right-radius: 5px;");
    QWidget *shade = make_area(head, QStringLiteral("wg_edit_mode_overlay_1"),
                               QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                              "stop:0 rgba(1, 11, 24, 128), stop:0.66 rgba(1, 11, 24, 0)); ") +
                                   top_corners);
    QWidget *inner = make_area(shade, QStringLiteral("wg_edit_mode_overlay_2"),
                               QStringLiteral("background: qradialgradient(cx:0.5, cy:0.5, radius:1, fx:0.5, "
                                              "fy:0.5, stop:0 rgba(0, 0, 0, 0), stop:1 rgba(0, 0, 0, 128)); ") +
                                   top_corners);
    for (auto [outer, widget] : {std::pair{head, shade}, std::pair{shade, inner}}) {
        auto *fill = new QGridLayout(outer);
        fill->setContentsMargins(outer == head ? QMargins(1, 1, 1, 0) : QMargins());
        fill->addWidget(widget);
    }
    lb_edit_mode = make_label(inner, QStringLiteral("lb_edit_mode"), QStringLiteral("color: white; border: none;"),
                              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("OPTIONS"));
    lb_edit_mode->setGeometry(24, 16, 251, 48);
    btn_edit_mode_info = new zorvik_fade_button_c(inner);
    btn_edit_mode_info->setObjectName(QStringLiteral("btn_edit_mode_info"));
    btn_edit_mode_info->setGeometry(309, 28, 24, 24);
    btn_edit_mode_info->setMaximumHeight(24);
    btn_edit_mode_info->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/question_normal.png")));
    btn_edit_mode_info->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/question_hover.png")));
    btn_edit_mode_info->setEnabled(false);

    tab_macro_pages = new zorvik_tab_c(tab_edit_mode);
    tab_macro_pages->setObjectName(QStringLiteral("tab_macro_pages"));
    tab_macro_pages->setFixedWidth(48);
    tab_macro_pages->setFocusPolicy(Qt::ClickFocus);
    tabWidget_edit = make_stack(tab_edit_mode, QStringLiteral("tabWidget_edit"), QStringLiteral("rgb(24, 28, 34)"));
    tabWidget_edit->setStyleSheet(QStringLiteral("QStackedWidget#tabWidget_edit{background: rgb(24, 28, 34); "
                                                 "border: none; border-bottom-left-radius: 6px; "
                                                 "border-bottom-right-radius: 6px;}"));
    tabWidget_edit->addWidget(build_actions_page());
    tabWidget_edit->addWidget(build_delays_page());
    tabWidget_edit->addWidget(build_trigger_page());
    tabWidget_edit->addWidget(build_options_page());
    auto *grid = new QGridLayout(tab_edit_mode);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(head, 0, 0, 1, 2);
    grid->addWidget(tab_macro_pages, 1, 0);
    grid->addWidget(tabWidget_edit, 1, 1);
    return tab_edit_mode;
}

QWidget *macro_mgr_fm_c::build_actions_page()
{
    tab_actions = make_panel(nullptr, QStringLiteral("tab_actions"));
    QVBoxLayout *column = page_column(tab_actions);
    QWidget *header = make_area(tab_actions, QStringLiteral("wg_add_action"),
                                QStringLiteral("border-bottom: 1px solid rgba(255, 255, 255, 13);"));
    header->setFixedHeight(48);
    lb_add_action = make_label(header, QStringLiteral("lb_add_action"), QStringLiteral("color: white; border: none;"),
                               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ADD ACTION"));
    auto *header_grid = new QGridLayout(header);
    header_grid->setContentsMargins(16, 20, 0, 10);
    header_grid->addWidget(lb_add_action);
    column->addWidget(header);
    QWidget *content = make_panel(tab_actions, QStringLiteral("wg_add_action_content"));
    const struct {
        const char *name;
        int y;
        const char *icon;
        const char *text;
    } actions[] = {
        {"btn_drag_keystroke", 16, ":/icons/resource/graphic/icons/Devices/keyboard-tkl.png", "KEYSTROKE"},
        {"btn_drag_delay", 56, ":/resource/graphic/icons/macro/macro-delay.png", "DELAY"},
        {"btn_drag_l_click", 113, ":/resource/graphic/icons/functions/key-mouse-left.png", "LEFT CLICK"},
        {"btn_drag_r_click", 153, ":/resource/graphic/icons/functions/key-mouse-right.png", "RIGHT CLICK"},
        {"btn_drag_w_click", 193, ":/resource/graphic/icons/functions/key-mouse.png", "WHEEL CLICK"},
        {"btn_drag_type_text", 250, ":/resource/graphic/icons/functions/rename.png", "TYPE TEXT"},
        {"btn_drag_cmd_line", 290, ":/resource/graphic/icons/functions/key-commandline.png", "COMMAND LINE"},
    };
    for (const auto &action : actions) {
        auto *button = new zorvik_colorize_button_c(content);
        button->setObjectName(QLatin1String(action.name));
        button->setText(QLatin1String(action.text));
        button->setGeometry(8, action.y, 231, 40);
        button->set_pixmap(kit::picture(QLatin1String(action.icon)));
        button->set_normal_color(QColor(255, 255, 255, 204));
        button->set_hover_color(white);
        button->set_icon_align_style(1);
        m_action_buttons.append(button);
    }
    for (auto [name, y] : {std::pair{"wg_divider_1", 103}, std::pair{"wg_divider_2", 240}})
        make_area(content, QLatin1String(name), QStringLiteral("border-bottom: 1px solid rgba(255, 255, 255, 13);"))
            ->setGeometry(16, y, 272, 3);
    column->addWidget(content, 1);
    return tab_actions;
}

zorvik_switch_box_c *macro_mgr_fm_c::add_option(QWidget *parent, const char *name, int y, bool on,
                                                elide_label_c *&label, const char *label_name, const QString &text,
                                                int label_width)
{
    auto *box = new zorvik_switch_box_c(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(24, y, 38, 18);
    box->setMinimumSize(32, 18);
    box->set_style(0);
    box->set_checked_immediately(on);
    label = new elide_label_c(parent);
    label->setObjectName(QLatin1String(label_name));
    label->set_elide_enable(true);
    label->setText(text);
    label->setStyleSheet(option_label_style);
    label->setGeometry(72, y, label_width, 18);
    label->setEnabled(on);
    return box;
}

QWidget *macro_mgr_fm_c::build_delays_page()
{
    tab_delays = make_panel(nullptr, QStringLiteral("tab_delays"));
    QVBoxLayout *column = page_column(tab_delays);
    column->addWidget(make_header(tab_delays, QStringLiteral("wg_action_delays"), lb_action_delays,
                                  QStringLiteral("lb_action_delays"), QStringLiteral("ACTION DELAYS")));
    wg_delay_content = make_panel(tab_delays, QStringLiteral("wg_delay_content"));
    wg_delay_content->setFixedHeight(172);
    switch_custom_delays = add_option(wg_delay_content, "switch_custom_delays", 29, true, lb_custom_delays,
                                      "lb_custom_delays", QStringLiteral("CUSTOM DELAYS"));
    switch_fixed_delays = add_option(wg_delay_content, "switch_fixed_delays", 65, false, lb_fixed_delay,
                                     "lb_fixed_delay", QStringLiteral("FIXED DELAYS"), 101);
    sb_delay = make_spin_box(wg_delay_content, QStringLiteral("sb_delay"), QStringLiteral(" ms"), 10, 65535, 100);
    sb_delay->setGeometry(190, 60, 101, 28);
    sb_delay->setEnabled(false);
    btn_random_delay =
        make_pill(wg_delay_content, QStringLiteral("btn_random_delay"),
                  QStringLiteral(":/resource/graphic/icons/functions/shuffle.png"), QStringLiteral("Randomize"));
    btn_random_delay->setGeometry(24, 101, 142, 40);
    column->addWidget(wg_delay_content);
    column->addWidget(make_header(tab_delays, QStringLiteral("wg_delay_top_bar"), lb_macro_delays,
                                  QStringLiteral("lb_macro_delays"), QStringLiteral("MACRO DELAYS")));
    wg_macro_repeat_content = make_panel(tab_delays, QStringLiteral("wg_macro_repeat_content"));
    wg_macro_repeat_content->setFixedHeight(80);
    switch_repeat_macro = add_option(wg_macro_repeat_content, "switch_repeat_macro", 29, false, lb_repeat_macro,
                                     "lb_repeat_macro", QStringLiteral("REPEAT MACRO"), 111);
    sb_repeat_macro =
        make_spin_box(wg_macro_repeat_content, QStringLiteral("sb_repeat_macro"), QStringLiteral(" x"), 1, 1000, 1);
    sb_repeat_macro->setGeometry(190, 24, 101, 25);
    sb_repeat_macro->setEnabled(false);
    column->addWidget(wg_macro_repeat_content);
    column->addStretch(1);
    return tab_delays;
}

QWidget *macro_mgr_fm_c::build_trigger_page()
{
    tab_trigger = make_panel(nullptr, QStringLiteral("tab_trigger"));
    QVBoxLayout *column = page_column(tab_trigger);
    column->addWidget(make_header(tab_trigger, QStringLiteral("wg_select_trigger_top_bar"), lb_select_trigger,
                                  QStringLiteral("lb_select_trigger"), QStringLiteral("SELECT TRIGGER")));
    wg_trigger_mode = make_panel(tab_trigger, QStringLiteral("wg_trigger_mode"));
    column->addWidget(wg_trigger_mode, 1);
    return tab_trigger;
}

QWidget *macro_mgr_fm_c::build_options_page()
{
    tab_options = make_panel(nullptr, QStringLiteral("tab_options"));
    QVBoxLayout *column = page_column(tab_options);
    column->addWidget(make_header(tab_options, QStringLiteral("wg_options_top_bar"), lb_recording_options,
                                  QStringLiteral("lb_recording_options"), QStringLiteral("RECORDING OPTIONS")));
    wg_options = make_panel(tab_options, QStringLiteral("wg_options"));
    wg_options->setFixedHeight(174);
    wg_options->setFocusPolicy(Qt::ClickFocus);
    switch_kb_event = add_option(wg_options, "switch_kb_event", 29, true, lb_kb_events, "lb_kb_events",
                                 QStringLiteral("KEYBOARD EVENTS"));
    switch_mouse_clicks = add_option(wg_options, "switch_mouse_clicks", 65, true, lb_mouse_clicks, "lb_mouse_clicks",
                                     QStringLiteral("MOUSE CLICKS"));
    switch_record_delays = add_option(wg_options, "switch_record_delays", 101, true, lb_record_delays,
                                      "lb_record_delays", QStringLiteral("RECORD DELAYS"));
    switch_wheel_scroll = add_option(wg_options, "switch_wheel_scroll", 137, true, lb_mouse_sheel_scroll,
                                     "lb_mouse_sheel_scroll", QStringLiteral("MOUSE WHEEL SCROLL"));
    column->addWidget(wg_options);
    column->addWidget(make_header(tab_options, QStringLiteral("wg_shortcut_top_bar"), lb_short_to_start,
                                  QStringLiteral("lb_short_to_start"), QStringLiteral("STOP RECORDING-SHORTCUT")));
    wg_shortcut = make_panel(tab_options, QStringLiteral("wg_shortcut"));
    wg_shortcut->setFixedHeight(110);
    switch_shortcut = add_option(wg_shortcut, "switch_shortcut", 29, false, lb_shortcut_key, "lb_shortcut_key",
                                 QStringLiteral("ENABLE SHORTCUT"));
    wg_shortcut_editor = new QWidget(wg_shortcut);
    wg_shortcut_editor->setObjectName(QStringLiteral("wg_shortcut_editor"));
    wg_shortcut_editor->setGeometry(24, 64, 256, 28);
    wg_shortcut_editor->setFocusPolicy(Qt::StrongFocus);
    wg_shortcut_editor->setEnabled(false);
    column->addWidget(wg_shortcut);
    column->addStretch(1);
    return tab_options;
}

void macro_mgr_fm_c::build_menus()
{
    m_group_menu = new zorvik_context_menu_c(QStringLiteral("Macro group menu"), this);
    m_group_menu->addAction(QIcon(QStringLiteral("://resource/graphic/icons/functions/rename.png")),
                            get_translated_text(172), this, &macro_mgr_fm_c::rename_macro_group_menu_clicked);
    m_group_menu->addAction(QIcon(QStringLiteral("://resource/graphic/icons/trash.png")), get_translated_text(62), this,
                            &macro_mgr_fm_c::delete_macro_group_menu_clicked);
    m_member_menu = new zorvik_context_menu_c(QStringLiteral("Macro member menu"), this);
    m_member_menu->addAction(QIcon(QStringLiteral("://resource/graphic/icons/Duplicate.png")), get_translated_text(83),
                             this, &macro_mgr_fm_c::duplicate_macro_member_menu_clicked);
    m_member_menu->addAction(QIcon(QStringLiteral("://resource/graphic/icons/functions/rename.png")),
                             get_translated_text(172), this, &macro_mgr_fm_c::rename_macro_member_menu_clicked);
    m_member_menu->addAction(QIcon(QStringLiteral("://resource/graphic/icons/trash.png")), get_translated_text(62),
                             this, &macro_mgr_fm_c::delete_macro_member_menu_clicked);
}

void macro_mgr_fm_c::register_text_items()
{
    const QString kelvane = QStringLiteral("KELVANE");
    const QString light = QStringLiteral("KELVANE Light");
    add_text_item(lb_macro_mgr, kelvane, 24, 0.02);
    add_text_item(lb_select_macro, kelvane, 24, 0.02);
    add_text_item(lb_macro_group_name, kelvane, 14, 0.05);
    add_text_item(lb_select_description, kelvane, 14, 0.02);
    for (QWidget *widget : {static_cast<QWidget *>(btn_import), static_cast<QWidget *>(btn_export), m_font_carrier})
        add_text_item(widget, kelvane, 12, 0.08);
    add_text_item(lb_edit_mode, kelvane, 18, 0.05);
    QList<QWidget *> light_items = {btn_create_group, btn_create_macro,      btn_new_macro,        m_member_menu,
                                    m_group_menu,     lb_select_trigger,     lb_recording_options, lb_kb_events,
                                    lb_mouse_clicks,  lb_mouse_sheel_scroll, lb_record_delays,     lb_short_to_start,
                                    lb_shortcut_key,  lb_action_delays,      lb_custom_delays,     lb_fixed_delay,
                                    sb_delay,         btn_random_delay,      lb_macro_delays,      lb_repeat_macro,
                                    sb_repeat_macro,  lb_add_action,         wg_shortcut_editor};
    for (zorvik_colorize_button_c *button : std::as_const(m_action_buttons))
        light_items.append(button);
    for (QWidget *widget : std::as_const(light_items))
        add_text_item(widget, light, 14, 0.05);
}

void macro_mgr_fm_c::retranslate(u16)
{
    const std::pair<QWidget *, u32> texts[] = {
        {lb_macro_mgr, 143},
        {lb_select_macro, 144},
        {lb_select_description, 145},
        {lb_edit_mode, 264},
        {lb_select_trigger, 146},
        {lb_recording_options, 147},
        {lb_short_to_start, 148},
        {lb_kb_events, 149},
        {lb_mouse_clicks, 150},
        {lb_record_delays, 151},
        {lb_mouse_sheel_scroll, 152},
        {lb_shortcut_key, 153},
        {lb_action_delays, 154},
        {lb_custom_delays, 155},
        {lb_fixed_delay, 156},
        {btn_random_delay, 157},
        {lb_macro_delays, 158},
        {lb_repeat_macro, 159},
        {lb_add_action, 160},
        {btn_create_macro, 168},
        {btn_new_macro, 734},
        {btn_import, 170},
        {btn_export, 171},
    };
    for (auto [widget, id] : texts) {
        const QString text = get_translated_text(id);
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(text);
    }
    for (int i = 0; i < m_action_buttons.size(); ++i)
        m_action_buttons[i]->setText(get_translated_text(u32(161 + i)));
    btn_create_group->setToolTip(get_translated_text(169));
    btn_new_macro->setToolTip(btn_new_macro->text());
    for (int i = 0; i < m_trigger_modes.size(); ++i)
        m_trigger_modes[i]->text = get_translated_text(u32(173 + i));
    tab_macro_pages->set_tab_tooltip(0, get_translated_text(1093));
    tab_macro_pages->set_tab_tooltip(1, get_translated_text(284));
    tab_macro_pages->set_tab_tooltip(2, to_title_case(get_translated_text(736)));
    if (m_panel) {
        m_panel->set_title(get_translated_text(978), 978);
        m_panel->set_search_placeholder(get_translated_text(979), 979);
    }
    if (m_tooltip)
        m_tooltip->set_texts(get_translated_text(141), get_translated_text(142));
    wg_trigger_mode->update();
}

void macro_mgr_fm_c::relayout()
{
    for (zorvik_colorize_button_c *button : {btn_import, btn_export})
        button->setFixedWidth(text_width(button->text(), btn_import->font()) + 32);
    for (zorvik_button_c *button : {btn_create_macro, btn_new_macro, btn_random_delay})
        button->setFixedWidth(text_width(button->text(), btn_create_macro->font()) + icon_button_padding);
    layout_page();
}

void macro_mgr_fm_c::layout_page()
{
    const int w = wg_content->width();
    const int h = wg_content->height();
    wg_macro_mark->move((w - wg_macro_mark->width()) / 2, h * 145 / 574);
    lb_select_macro->setGeometry(100, h * 233 / 574, w - 200, 60);
    lb_select_description->setGeometry(190, h * 313 / 574, w - 380, 60);
    btn_create_macro->move((w - btn_create_macro->width()) / 2, h * 389 / 574);
    btn_export->move(wg_top_bar->width() - 23 - btn_export->width(), 42);
    btn_import->move(btn_export->x() - 24 - btn_import->width(), 42);
    if (btn_import->x() >= 1)
        lb_macro_group_name->setFixedWidth(btn_import->x());
    const int x0 = (wg_bottom->width() - 12 - btn_create_group->width() - btn_new_macro->width()) / 2;
    btn_create_group->move(x0, 0);
    btn_new_macro->move(x0 + btn_create_group->width() + 12, 0);
}
