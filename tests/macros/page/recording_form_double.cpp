// The editor as the page's tests see it: it keeps the record it was shown and logs each call.
#include "recording_form_double.h"
#include "macros/editor/macro_recording_fm.h"
#include "macros/library/macro.h"

editor_log &editor_log::get()
{
    static editor_log log;
    return log;
}

class macro_recording_fm_c::impl {};

macro_recording_fm_c::macro_recording_fm_c(macro_editor_page_i *, QWidget *parent) : QWidget(parent) {}
macro_recording_fm_c::~macro_recording_fm_c() = default;

void macro_recording_fm_c::start_new_macro(const QString &name)
{
    editor_log::get().calls.append(QStringLiteral("start_new_macro"));
    editor_log::get().shown_name = name;
    editor_log::get().record = macro_record::blank();
    set_macro_record_name(editor_log::get().record, name);
}

void macro_recording_fm_c::show_macro(macro_i *macro)
{
    editor_log::get().calls.append(QStringLiteral("show_macro"));
    if (macro) {
        macro->get_record(editor_log::get().record);
        editor_log::get().shown_name = macro->name();
    }
}

void macro_recording_fm_c::ask_discard_changes(u32 reason)
{
    editor_log::get().calls.append(QStringLiteral("ask_discard_changes %1").arg(reason));
}

macro_record macro_recording_fm_c::build_macro_record()
{
    return editor_log::get().record;
}

QString macro_recording_fm_c::macro_name() const
{
    return editor_log::get().shown_name;
}

bool macro_recording_fm_c::is_recording_macro() const
{
    return editor_log::get().recording;
}

void macro_recording_fm_c::stop_recording()
{
    editor_log::get().calls.append(QStringLiteral("stop_recording"));
    editor_log::get().recording = false;
}

void macro_recording_fm_c::resume_recording() {}
void macro_recording_fm_c::remove_keyboard_hook() {}
void macro_recording_fm_c::remove_mouse_hook() {}

void macro_recording_fm_c::randomize_delays()
{
    editor_log::get().calls.append(QStringLiteral("randomize_delays"));
}

void macro_recording_fm_c::set_all_delays(u32 ms)
{
    editor_log::get().calls.append(QStringLiteral("set_all_delays %1").arg(ms));
}

void macro_recording_fm_c::show_delays(bool show)
{
    editor_log::get().calls.append(QStringLiteral("show_delays %1").arg(show));
}
