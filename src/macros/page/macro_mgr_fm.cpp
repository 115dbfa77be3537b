#include "macros/page/macro_mgr_fm.h"

#include "macros/editor/macro_recording_fm.h"
#include "macros/library/macro.h"
#include "macros/manager/macro_menu_edits.h"
#include "macros/manager/macro_mgr.h"
#include "macros/page/trigger_mode.h"
#include "platform/keyboard.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/functions/functions_panel.h"
#include "widgets/overlays/cover_page.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/toggles/zorvik_switch_box.h"
#include "widgets/tooltips/medium_tooltip.h"
#include <QMouseEvent>
#include <QSpinBox>

#include <QDataStream>
#include <QDebug>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr u32 text_wait_title = 119;
constexpr u32 text_wait_description = 10;
constexpr u32 text_wait_warning = 120;
constexpr u32 text_done = 14;
constexpr u32 text_devices_updated = 1115;
constexpr int wait_done_ms = 5000;
/// The ending of a leave: the editor asks about unsaved changes.
constexpr u32 reason_back = 3;

} // namespace

macro_mgr_fm_c::macro_mgr_fm_c(macro_mgr_c *mgr, QWidget *parent)
    : QWidget(parent), m_mgr(mgr), m_cover(std::make_unique<cover_page_c>(this))
{
    setup_form();

    m_tooltip = new medium_tooltip_c;
    m_tooltip->set_target(btn_edit_mode_info, 3, 2);
    m_tooltip->set_hover_delay(0);
    m_tooltip->set_background_color(QColor(32, 39, 49, 255));

    m_panel = new functions_panel_c;
    auto *panel_grid = new QGridLayout(wg_macros);
    panel_grid->setContentsMargins(0, 0, 0, 0);
    panel_grid->addWidget(m_panel);
    m_panel->set_group_search_mode(true);
    m_panel->show_functions_page();
    if (key_menu_i *menu = m_mgr ? m_mgr->own_key_menu() : nullptr) {
        m_panel->set_root_menu(menu);
        if (auto *item = query<key_menu_item_i>(menu))
            item->set_owner(this);
    }

    auto *content_grid = new QGridLayout(tab_macro_content);
    content_grid->setContentsMargins(0, 0, 0, 0);
    content_grid->setSpacing(0);
    m_recording_form = new macro_recording_fm_c(this, tab_macro_content);
    content_grid->addWidget(m_recording_form, 0, 0);

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0.0);
    setGraphicsEffect(m_opacity);
    m_fade = std::make_unique<QPropertyAnimation>(m_opacity, "opacity");
    m_fade->setDuration(fade_ms);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade.get(), &QAbstractAnimation::finished, this, &macro_mgr_fm_c::fade_animation_finished);

    wg_trigger_mode->setMouseTracking(true);
    wg_trigger_mode->installEventFilter(this);
    wg_shortcut_editor->installEventFilter(this);
    create_trigger_modes();
    m_font_carrier = new QWidget(this);
    m_font_carrier->hide();
    wg_tabwidget->setCurrentWidget(tab_macro_list);

    tab_macro_pages->set_bar_start_color(QColor(117, 56, 255, 255));
    tab_macro_pages->set_bar_end_color(QColor(117, 56, 255, 255));
    tab_macro_pages->set_tab_count(3);
    tab_macro_pages->set_tab_icon(0, 0, QStringLiteral("://resource/graphic/icons/macro/macro-play.png"));
    tab_macro_pages->set_tab_icon(1, 1, QStringLiteral("://resource/graphic/icons/macro/macro-record.png"));
    tab_macro_pages->set_tab_icon(2, 2, QStringLiteral("://resource/graphic/icons/macro/macro-delays_v2.png"));
    // The wheel is never recorded.
    switch_wheel_scroll->hide();
    lb_mouse_sheel_scroll->hide();
    layout_trigger_modes();
    tab_macro_pages->set_current_tab(0);
    tabWidget_edit->setCurrentWidget(tab_trigger);

    build_menus();
    connect_form();
    read_recording_options();
    register_text_items();
    attach_to_kernel();
    subscribe_messages(this, {MSG_MACRO_TARGET_ADDED, MSG_MACRO_TARGET_REMOVED, MSG_MODULE_UNLOADED});
}

macro_mgr_fm_c::~macro_mgr_fm_c()
{
    qDebug("macro_mgr_fm_c::~macro_mgr_fm_c()");
    m_cover.reset();
    unsubscribe_messages(this);
    save_recording_options();
    remove_capture_hook();
    delete m_tooltip;
    // The overlays hear nothing more from a page that goes.
    for (overlay_form_c *overlay :
         {static_cast<overlay_form_c *>(m_delete_overlay.data()),
          static_cast<overlay_form_c *>(m_rename_overlay.data()),
          static_cast<overlay_form_c *>(m_duplicate_overlay.data()),
          static_cast<overlay_form_c *>(m_create_group_overlay.data()),
          static_cast<overlay_form_c *>(m_import_overlay.data()),
          static_cast<overlay_form_c *>(m_export_overlay.data()), static_cast<overlay_form_c *>(m_wait_overlay.data())})
        delete overlay;
    if (m_panel) {
        m_panel->setParent(nullptr);
        m_panel->deleteLater();
    }
    qDeleteAll(m_trigger_modes);
    m_trigger_modes.clear();
    if (m_mgr)
        m_mgr->forget_page(this);
}

void *macro_mgr_fm_c::query_interface(const iid &asked)
{
    if (asked == key_menu_item_client_i::id)
        return static_cast<key_menu_item_client_i *>(this);
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void macro_mgr_fm_c::connect_form()
{
    connect(btn_back, &QAbstractButton::clicked, this, &macro_mgr_fm_c::on_btn_back_clicked);
    connect(btn_import, &QAbstractButton::clicked, this, &macro_mgr_fm_c::on_btn_import_clicked);
    connect(btn_export, &QAbstractButton::clicked, this, &macro_mgr_fm_c::on_btn_export_clicked);
    connect(btn_create_macro, &QAbstractButton::clicked, this, &macro_mgr_fm_c::on_btn_create_macro_clicked);
    connect(btn_new_macro, &QAbstractButton::clicked, this, &macro_mgr_fm_c::on_btn_new_macro_clicked);
    connect(btn_create_group, &QAbstractButton::clicked, this, &macro_mgr_fm_c::on_btn_create_group_clicked);
    connect(tab_macro_pages, &zorvik_tab_c::selectingTabChanged, this,
            &macro_mgr_fm_c::on_tab_macro_pages_selectingTabChanged);
    connect(switch_custom_delays, &zorvik_switch_box_c::checkedStatusChanged, this,
            &macro_mgr_fm_c::on_switch_custom_delays_checkedStatusChanged);
    connect(switch_fixed_delays, &zorvik_switch_box_c::checkedStatusChanged, this,
            &macro_mgr_fm_c::on_switch_fixed_delays_checkedStatusChanged);
    connect(switch_record_delays, &zorvik_switch_box_c::checkedStatusChanged, this,
            &macro_mgr_fm_c::on_switch_record_delays_checkedStatusChanged);
    connect(switch_mouse_clicks, &zorvik_switch_box_c::checkedStatusChanged, this,
            &macro_mgr_fm_c::on_switch_mouse_clicks_checkedStatusChanged);
    connect(btn_random_delay, &QAbstractButton::clicked, this, &macro_mgr_fm_c::on_btn_random_delay_clicked);
    connect(sb_delay, &QAbstractSpinBox::editingFinished, this, &macro_mgr_fm_c::on_sb_delay_editingFinished);
    // Each switch enables the widgets that belong to it.
    const std::pair<zorvik_switch_box_c *, QList<QWidget *>> links[] = {
        {switch_kb_event, {lb_kb_events}},
        {switch_mouse_clicks, {lb_mouse_clicks}},
        {switch_wheel_scroll, {lb_mouse_sheel_scroll}},
        {switch_record_delays, {lb_record_delays}},
        {switch_shortcut, {lb_shortcut_key, wg_shortcut_editor}},
        {switch_custom_delays, {lb_custom_delays, btn_random_delay}},
        {switch_fixed_delays, {lb_fixed_delay, sb_delay}},
        {switch_repeat_macro, {lb_repeat_macro, sb_repeat_macro}},
    };
    for (const auto &[box, widgets] : links)
        for (QWidget *widget : widgets)
            connect(box, &zorvik_switch_box_c::checkedStatusChanged, widget, &QWidget::setEnabled);
}

// Showing and leaving.

void macro_mgr_fm_c::open_with(QWidget *parent, QRect geometry)
{
    if (parent && parentWidget() != parent)
        setParent(parent);
    setGeometry(geometry);
    m_cover->cover();
}

void macro_mgr_fm_c::show_views(QWidget *side, QWidget *main)
{
    wg_tabwidget->setCurrentWidget(side);
    tabWidget_main->setCurrentWidget(main);
}

void macro_mgr_fm_c::show_main(QWidget *parent, QRect geometry)
{
    open_with(parent, geometry);
    show_views(tab_macro_list, tab_main_page);
    btn_create_group->setEnabled(!m_panel || m_panel->current_menu() == m_mgr->own_key_menu());
    m_opacity->setEnabled(true);
    m_fade->setDirection(QAbstractAnimation::Forward);
    m_fade->start();
}

void macro_mgr_fm_c::show_new_macro(QWidget *parent, QRect geometry)
{
    m_new_macro_mode = true;
    open_with(parent, geometry);
    // A new macro replaces none that an earlier visit left selected.
    clear_selection();
    show_views(tab_edit_mode, tab_macro_content);
    layout_trigger_modes();
    m_recording_form->start_new_macro(new_macro_name());
    m_opacity->setEnabled(true);
    m_fade->setDirection(QAbstractAnimation::Forward);
    m_fade->start();
}

void macro_mgr_fm_c::close_page()
{
    remove_capture_hook();
    if (m_recording_form) {
        if (m_recording_form->is_recording_macro())
            m_recording_form->stop_recording();
        m_recording_form->remove_keyboard_hook();
        m_recording_form->remove_mouse_hook();
    }
    unlock_editing();
    end_new_macro_mode();
    close_open_group();
    m_fade->stop();
    m_cover->uncover();
    close();
}

void macro_mgr_fm_c::close_open_group()
{
    // A group left open closes, so that the page opens again at the top level.
    if (m_panel)
        m_panel->open_group(m_panel->current_menu());
}

void macro_mgr_fm_c::hide_page()
{
    if (!m_fade)
        return;
    m_opacity->setEnabled(true);
    m_fade->setDirection(QAbstractAnimation::Backward);
    m_fade->start();
    if (recording())
        m_recording_form->stop_recording();
    unlock_editing();
    end_new_macro_mode();
    clear_selection();
    close_open_group();
}

void macro_mgr_fm_c::fade_animation_finished()
{
    if (m_fade->direction() == QAbstractAnimation::Backward) {
        m_cover->uncover();
        close();
    } else {
        // Faded in, the page paints as it is: the effect would render it through a picture of its own.
        m_opacity->setEnabled(false);
        if (m_panel) {
            m_panel->show_function_ids({KEY_FUNCTION_MACRO});
            btn_create_group->setEnabled(m_panel->current_menu() == m_mgr->own_key_menu());
        }
    }
}

void macro_mgr_fm_c::end_new_macro_mode()
{
    if (!std::exchange(m_new_macro_mode, false))
        return;
    post_message(MSG_MACRO_RECORD_CHANGED, make_payload(false));
}

bool macro_mgr_fm_c::recording() const
{
    return m_recording_form && m_recording_form->is_recording_macro();
}

void macro_mgr_fm_c::on_btn_back_clicked()
{
    qDebug() << "m_macro_recording_fm->is_recording_macro() " << recording();
    if (m_recording_form) {
        if (m_selected_item) {
            macro_i *macro = macro_of(m_selected_item);
            macro_record stored;
            if (macro)
                macro->get_record(stored);
            if (macro && stored != m_recording_form->build_macro_record()) {
                m_recording_form->ask_discard_changes(reason_back);
                return;
            }
            m_selected_item = nullptr;
        } else if (recording()) {
            m_recording_form->ask_discard_changes(reason_back);
            return;
        }
    }
    hide_page();
}

// The macro tree.

macro_i *macro_mgr_fm_c::macro_of(key_menu_item_i *item)
{
    if (!item || !m_mgr || item->function_id() != KEY_FUNCTION_MACRO)
        return nullptr;
    QDataStream in(item->data());
    qint32 id = 0;
    in >> id;
    return in.status() == QDataStream::Ok ? m_mgr->find_macro_by_id(u32(id)) : nullptr;
}

void macro_mgr_fm_c::clear_selection()
{
    m_selected_item = nullptr;
    if (key_menu_i *menu = m_mgr ? m_mgr->own_key_menu() : nullptr)
        menu->select_item(nullptr);
}

void macro_mgr_fm_c::on_item_clicked(key_menu_item_i *item)
{
    key_menu_i *menu = m_mgr ? m_mgr->own_key_menu() : nullptr;
    if (!item || !menu)
        return;
    if (item->function_id() == KEY_FUNCTION_MACRO) {
        if (item->is_selected()) {
            menu->select_item(nullptr);
            show_views(tab_macro_list, tab_main_page);
            return;
        }
        menu->select_item(item);
        m_selected_item = item;
        show_current_macro();
        return;
    }
    lb_macro_group_name->setText(item->name());
    // The click's navigation follows: the top level now means a group opens.
    btn_create_group->setEnabled(m_panel && m_panel->current_menu() != menu);
}

void macro_mgr_fm_c::on_item_context_menu(key_menu_item_i *item, QPoint global_position)
{
    m_selected_item = item;
    show_current_macro();
    if (auto *group = query<key_menu_i>(item)) {
        if (m_panel && group == m_panel->current_menu())
            return;
        if (m_group_menu) {
            m_group_menu->setProperty("GroupName", item->name());
            m_group_menu->exec(global_position);
        }
        return;
    }
    if (m_member_menu && item) {
        key_menu_i *parent = item->parent();
        auto *parent_item = query<key_menu_item_i>(parent);
        m_member_menu->setProperty("GroupName", parent_item ? parent_item->name() : QString());
        m_member_menu->setProperty("MacroName", item->name());
        m_member_menu->exec(global_position);
    }
}

void macro_mgr_fm_c::show_macro_member_menu(QPoint position)
{
    if (m_member_menu)
        m_member_menu->exec(mapToGlobal(position));
}

void macro_mgr_fm_c::show_macro_group_menu(QPoint position)
{
    if (m_group_menu)
        m_group_menu->exec(mapToGlobal(position));
}

void macro_mgr_fm_c::refresh_macro_list(int mode)
{
    if (!m_panel)
        return;
    m_panel->reload_menu();
    if (mode == 1)
        m_panel->scroll_to_top();
    else if (mode == 2)
        m_panel->scroll_to_bottom();
}

void macro_mgr_fm_c::select_macro(macro_i *macro)
{
    key_menu_i *menu = m_mgr ? m_mgr->own_key_menu() : nullptr;
    if (!menu)
        return;
    if (!macro) {
        menu->select_item(nullptr);
        return;
    }
    key_menu_item_i *found = find_macro_menu_item(menu, macro->group_name(), macro->name());
    if (!found)
        return;
    menu->select_item(found);
    m_selected_item = found;
    show_macro_options(macro);
    show_views(tab_macro_list, tab_macro_content);
    layout_trigger_modes();
    m_recording_form->show_macro(macro);
}

macro_i *macro_mgr_fm_c::current_macro()
{
    return macro_of(m_selected_item);
}

void macro_mgr_fm_c::show_current_macro()
{
    macro_i *macro = current_macro();
    if (!macro)
        return;
    // The editor renamed the macro it shows: its unsaved events stay.
    if (std::exchange(m_renaming_in_editor, false))
        return;
    show_macro_options(macro);
    tabWidget_main->setCurrentWidget(tab_macro_content);
    layout_trigger_modes();
    m_recording_form->show_macro(macro);
}

void macro_mgr_fm_c::on_btn_create_macro_clicked()
{
    start_new_macro();
}

void macro_mgr_fm_c::on_btn_new_macro_clicked()
{
    start_new_macro();
}

void macro_mgr_fm_c::start_new_macro()
{
    show_views(tab_edit_mode, tab_macro_content);
    layout_trigger_modes();
    clear_selection();
    m_recording_form->start_new_macro(new_macro_name());
}

QString macro_mgr_fm_c::new_macro_name()
{
    const QString base = QStringLiteral("NEW MACRO");
    const QString group = lb_macro_group_name->text();
    return macro_exists(group, base) ? unique_macro_name(group, base) : base;
}

void macro_mgr_fm_c::save_macro_record(const macro_record &record)
{
    if (m_selected_item && m_selected_item->function_id() == KEY_FUNCTION_MACRO) {
        macro_i *macro = macro_of(m_selected_item);
        if (!macro)
            return;
        macro_record stored;
        macro->get_record(stored);
        if (stored == record)
            return;
        const QString group = macro->group_name();
        const QString old_name = macro->name();
        const QString new_name = macro_record_name(record);
        // The record goes in under the name the library knows; a new name follows as a rename.
        macro_record renamed_back = record;
        set_macro_record_name(renamed_back, old_name);
        // A new name alone is a rename and edits no record.
        if (renamed_back != stored) {
            macro->set_record(renamed_back);
            m_mgr->announce_edit(group, stored, renamed_back);
        }
        if (new_name != old_name) {
            m_renaming_in_editor = false;
            m_mgr->request_rename_macro(group, old_name, new_name);
        }
        wg_tabwidget->setCurrentWidget(tab_macro_list);
        m_recording_form->show_macro(macro);
        return;
    }
    const bool was_new_macro_mode = m_new_macro_mode;
    if (m_mgr)
        m_mgr->request_add_macro(lb_macro_group_name->text(), record, m_new_macro_mode);
    end_new_macro_mode();
    if (was_new_macro_mode)
        hide_page();
}

void macro_mgr_fm_c::show_macro_list()
{
    wg_tabwidget->setCurrentWidget(tab_macro_list);
}

void macro_mgr_fm_c::back_to_list()
{
    show_views(tab_macro_list, tab_main_page);
    end_new_macro_mode();
}

void macro_mgr_fm_c::show_edit_options()
{
    wg_tabwidget->setCurrentWidget(tab_edit_mode);
    layout_trigger_modes();
}

void macro_mgr_fm_c::close_macro()
{
    if (!m_mgr)
        return;
    if (macro_i *macro = current_macro()) {
        macro_record stored;
        macro->get_record(stored);
        if (stored != m_recording_form->build_macro_record()) {
            m_recording_form->ask_discard_changes(1);
            return;
        }
    }
    show_views(tab_macro_list, tab_main_page);
    end_new_macro_mode();
    clear_selection();
}

// Export, import and the wait for the devices.

void macro_mgr_fm_c::on_btn_export_clicked()
{
    if (m_export_overlay)
        return;
    m_export_overlay = new export_macro_overlay_fm_c(this);
    m_export_overlay->show_overlay();
}

void macro_mgr_fm_c::on_btn_import_clicked()
{
    if (m_import_overlay)
        return;
    m_import_overlay = new import_macro_overlay_fm_c(this);
    m_import_overlay->show_overlay();
}

void macro_mgr_fm_c::on_export_overlay_closed(bool exported)
{
    if (!m_export_overlay)
        return;
    m_export_overlay->deleteLater();
    m_export_overlay = nullptr;
    if (exported && m_mgr)
        m_mgr->post_usage_event(QStringLiteral("Export Macro"), {}, {}, {}, {});
}

bool macro_mgr_fm_c::macro_exists(QString group, QString name)
{
    return m_mgr && m_mgr->get_group_names().contains(group) && m_mgr->get_member_names(group).contains(name);
}

bool macro_mgr_fm_c::macro_is_identical(QString group, macro_record record)
{
    macro_i *macro = m_mgr ? m_mgr->find_macro(group, macro_record_name(record)) : nullptr;
    if (!macro)
        return false;
    macro_record stored;
    macro->get_record(stored);
    return stored == record;
}

bool macro_mgr_fm_c::import_macros(macro_group_list list)
{
    if (list.isEmpty() || !m_mgr)
        return true;
    const bool saved = m_mgr->import_macros(list);
    m_mgr->post_usage_event(QStringLiteral("Import Macro"), {}, {}, {}, {});
    return saved;
}

void macro_mgr_fm_c::on_import_overlay_closed()
{
    if (!m_import_overlay)
        return;
    m_import_overlay->deleteLater();
    m_import_overlay = nullptr;
}

void macro_mgr_fm_c::on_wait_overlay_close()
{
    if (!m_wait_overlay)
        return;
    m_wait_overlay->deleteLater();
    m_wait_overlay = nullptr;
}

void macro_mgr_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    const std::optional<qint16> read = byte_reader(payload).i16();
    if (!read)
        return;
    const qint16 type = *read;
    // The delete and import overlays wait for the devices themselves: the list stays up to date,
    // but no wait overlay comes over theirs.
    const bool overlay_waits = m_delete_overlay || m_import_overlay;
    if (msg_id == MSG_MACRO_TARGET_ADDED) {
        if (!m_busy_types.contains(type))
            m_busy_types.append(type);
        if (overlay_waits || m_wait_overlay)
            return;
        m_wait_overlay = new wait_overlay_fm_c(this);
        m_wait_overlay->show_overlay(get_translated_text(text_wait_title), get_translated_text(text_wait_description),
                                     get_translated_text(text_wait_warning));
    } else if (msg_id == MSG_MACRO_TARGET_REMOVED || msg_id == MSG_MODULE_UNLOADED) {
        if (!m_busy_types.removeOne(type))
            return;
        if (m_busy_types.isEmpty() && m_wait_overlay)
            m_wait_overlay->set_done_page(get_translated_text(text_done) + u'!',
                                          get_translated_text(text_devices_updated), true, wait_done_ms);
    }
}

// Size and events.

bool macro_mgr_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wg_trigger_mode) {
        switch (event->type()) {
        case QEvent::Paint:
            paint_trigger_modes();
            break;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (wg_trigger_mode->isEnabled() && mouse->button() == Qt::LeftButton)
                click_trigger_mode(mouse->position());
            break;
        }
        case QEvent::MouseMove:
            if (wg_trigger_mode->isEnabled())
                hover_trigger_modes(static_cast<QMouseEvent *>(event)->position());
            break;
        default:
            break;
        }
    } else if (watched == wg_shortcut_editor) {
        on_shortcut_editor_event(event);
    }
    return QWidget::eventFilter(watched, event);
}

void macro_mgr_fm_c::resizeEvent(QResizeEvent *event)
{
    layout_page();
    layout_trigger_modes();
    QWidget::resizeEvent(event);
    apply_control_buttons_mask();
}

void macro_mgr_fm_c::showEvent(QShowEvent *event)
{
    layout_page();
    layout_trigger_modes();
    QWidget::showEvent(event);
    apply_control_buttons_mask();
}

void macro_mgr_fm_c::apply_control_buttons_mask()
{
    if (isVisible())
        m_cover->follow();
}
