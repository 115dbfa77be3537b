#pragma once
// What the macro editor asks of the page that holds it: the recording options, the values that go
// into a record, the stored macro it edits and the page's navigation.
#include "macros/editor/recording_options.h"
#include "shared/macro_interfaces.h"

#include <QString>

class macro_editor_page_i : public macro_recording_options_i {
public:
    /// The selected trigger item's mode, or the page's default when none is selected.
    virtual u16 trigger_mode() = 0;
    /// 1 when the repeat option is off.
    virtual u16 repeat_count() = 0;
    /// A macro of exactly this name is in the page's current group.
    virtual bool name_taken(const QString &name) = 0;
    /// Renames the stored macro being edited; the editor keeps its events and stays open.
    virtual void rename_macro_in_group(const QString &old_name, const QString &new_name) = 0;
    /// The finished macro of the editor, to be stored (a new one added, an edited one updated).
    virtual void save_macro_record(const macro_record &record) = 0;
    /// The left column shows the macro list again after a save.
    virtual void show_macro_list() = 0;
    /// The left column back to the list, the right side to the placeholder, new-macro mode ended.
    virtual void back_to_list() = 0;
    /// Leaves the page.
    virtual void hide_page() = 0;
    /// Locks (true) or unlocks the recording options, the trigger modes, import and export.
    virtual void set_editing_locked(bool locked) = 0;
    /// Recording starts: the page removes its shortcut capture and locks its options.
    virtual void lock_for_recording() = 0;
    /// Recording paused or ended: the options, the trigger modes, import and export are free again.
    virtual void unlock_editing() = 0;
    /// The selected stored macro, or null.
    virtual macro_i *current_macro() = 0;
    /// Shows the selected stored macro in the editor again.
    virtual void show_current_macro() = 0;
    /// The editor's close button.
    virtual void close_macro() = 0;
    virtual void duplicate_current_macro() = 0;
    virtual void delete_current_macro() = 0;
    /// The editor starts editing the shown macro: the page shows its recording options.
    virtual void show_edit_options() = 0;

protected:
    ~macro_editor_page_i() = default;
};
