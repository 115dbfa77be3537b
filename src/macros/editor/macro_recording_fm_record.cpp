// The editor's recording: starting, pausing and resuming it on the desktop's input, Save, Cancel
// and the question before unsaved events are thrown away.
#include "macros/editor/macro_recording_fm_impl.h"
#include "shared/log.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"

#include <QScrollArea>
#include <QStackedWidget>

void macro_recording_fm_c::impl::set_record_button_paused(bool paused)
{
    if (record_button->isChecked() != paused)
        record_button->setChecked(paused);
    const QString caption = paused ? editor_text(193) : editor_text(284) + "...";
    record_button->setText(caption);
    if (paused)
        record_button->stop_recording_animation();
    else
        record_button->start_recording_animation();
    record_button->setToolTip(caption);
    panel->update();
    record_button->setFixedWidth(QFontMetrics(record_button->font()).horizontalAdvance(caption) + 70);
    record_button->move(btn_save->x() - record_button->width() - 16, 22);
}

void macro_recording_fm_c::impl::hook()
{
    const bool take = page->is_keyboard_events();
    const bool keyboard = input->hook_keyboard(take);
    log_line(QStringLiteral("Macro record: windows_hook_keyboard"), true);
    if (!keyboard) {
        // Nothing would be heard: the recording shows paused.
        log_line(QStringLiteral("Macro record: the keyboard could not be %1").arg(take ? "taken" : "watched"), true);
        input->unhook_mouse();
        set_record_button_paused(true);
        page->unlock_editing();
        return;
    }
    if (!page->is_mouse_clicks())
        return;
    if (!input->hook_mouse())
        log_line(QStringLiteral("Macro record: the mouse could not be watched"), true);
    log_line(QStringLiteral("Macro record: windows_hook_mouse"), true);
}

void macro_recording_fm_c::impl::unhook()
{
    if (input->keyboard_hooked()) {
        input->unhook_keyboard();
        log_line(QStringLiteral("Macro record: windows_unhook_keyboard"), true);
    }
    if (input->mouse_hooked()) {
        input->unhook_mouse();
        log_line(QStringLiteral("Macro record: windows_unhook_mouse"), true);
    }
}

void macro_recording_fm_c::impl::on_btn_record_clicked()
{
    page->lock_for_recording();
    show_recording_look();
    btn_close_macro->setVisible(!edit_mode);
    set_record_button_paused(false);
    recorder.start();
    log_line(QStringLiteral("Macro record: User press start record button"), true);
    hook();
    refresh_panel();
}

void macro_recording_fm_c::impl::on_input(const macro_input_event &e)
{
    // Events heard before the hooks were removed but handled after are not recorded.
    if (!input->keyboard_hooked())
        return;
    const int before = events.size();
    macro_recorder_c::outcome result = e.from == macro_input_event::source::key
                                           ? recorder.key(e.code, e.pressed, e.time_ms, e.name)
                                           : recorder.button(e.code, e.pressed, e.time_ms, e.where);
    switch (result) {
    case macro_recorder_c::outcome::limit_reached:
        unhook();
        return;
    case macro_recorder_c::outcome::stop_shortcut:
        unhook();
        set_record_button_paused(true);
        page->unlock_editing();
        refresh_panel();
        return;
    case macro_recorder_c::outcome::none:
        break;
    }
    if (events.size() != before) {
        refresh_panel(before);
        scroll_to_end();
    }
}

void macro_recording_fm_c::impl::remove_ending_click(QWidget *clicked)
{
    const QRect area(clicked->mapToGlobal(QPoint(0, 0)), clicked->size());
    recorder.remove_ending_click([area](QPoint p) { return area.contains(p); });
}

void macro_recording_fm_c::impl::btn_pause_record_clicked(bool checked)
{
    set_record_button_paused(checked);
    if (checked) {
        log_line(QStringLiteral("Macro record: User press Stop record button"), true);
        input->drain();
        if (input->mouse_hooked())
            remove_ending_click(record_button);
        refresh_panel();
        unhook();
    } else {
        log_line(QStringLiteral("Macro record: User press Record record button to continue record"), true);
        recorder.resume(macro_recorder_c::now_ms());
        hook();
    }
    page->set_editing_locked(!record_button->isChecked());
}

void macro_recording_fm_c::impl::on_btn_save_clicked()
{
    const bool mouse = input->keyboard_hooked() && input->mouse_hooked();
    input->drain();
    q->stop_recording();
    set_record_button_paused(true);
    if (mouse)
        remove_ending_click(btn_save);
    if (!events.empty())
        events.set_delay(events.size() - 1, 0);
    refresh_panel();
    page->save_macro_record(q->build_macro_record());
    page->show_macro_list();
    edit_mode = false;
    panel->set_edit_mode(false);
    page->unlock_editing();
    show_view_look();
    btn_close_macro->show();
}

void macro_recording_fm_c::impl::on_btn_cancel_clicked()
{
    macro_i *current = page->current_macro();
    if (current) {
        macro_record stored;
        current->get_record(stored);
        if (stored == q->build_macro_record()) {
            q->stop_recording();
            edit_mode = false;
            panel->set_edit_mode(false);
            page->unlock_editing();
            page->show_current_macro();
            page->show_macro_list();
            return;
        }
    }
    q->ask_discard_changes(discard_on_cancel);
}

void macro_recording_fm_c::impl::on_btn_edit_clicked()
{
    page->show_edit_options();
    edit_mode = true;
    panel->set_edit_mode(true);
    show_recording_look();
    btn_close_macro->hide();
    set_record_button_paused(true);
    refresh_panel();
}

void macro_recording_fm_c::impl::on_confirm_overlay_close(confirm_overlay_fm_c *overlay, bool confirmed)
{
    if (overlay != confirm_overlay)
        return;
    overlay->deleteLater();
    confirm_overlay = nullptr;
    if (confirmed) {
        if (discard_reason == discard_on_back)
            page->hide_page();
        else
            page->back_to_list();
        page->unlock_editing();
        if (discard_reason == discard_on_cancel)
            page->show_current_macro();
        return;
    }
    if (discard_reason == discard_on_close)
        return;
    edit_mode = true;
    panel->set_edit_mode(true);
    set_record_button_paused(false);
    q->resume_recording();
}
