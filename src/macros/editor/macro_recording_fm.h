#pragma once
// The right-hand side of the macro page: one macro as a panel of key events. It offers the start
// screen of a new macro, records the keyboard and the mouse into the panel, edits the events,
// renames the macro and hands the finished record to the page on Save.
#include "macros/editor/macro_editor_page.h"
#include "macros/editor/macro_input.h"
#include "macros/events/macro_event_list.h"
#include "shared/macro_interfaces.h"

#include <QWidget>
#include <memory>

class macro_recording_fm_c : public QWidget {
    Q_OBJECT
public:
    /// The page creates one editor and passes itself; it outlives the editor.
    macro_recording_fm_c(macro_editor_page_i *page, QWidget *parent);
    ~macro_recording_fm_c() override;

    /// Clears the panel and shows the start screen of a new macro of that name.
    void start_new_macro(const QString &name);
    /// Shows a stored macro with its trigger, delay and repeat summary; null only clears the panel.
    void show_macro(macro_i *macro);
    /// Stops recording and asks whether the unsaved changes may be thrown away. Reasons: 0 the
    /// editor's Cancel, 1 the editor's close button, 3 the page's back button.
    void ask_discard_changes(u32 reason);
    /// The record that the event list describes, with the page's trigger mode and repeat count.
    macro_record build_macro_record();
    QString macro_name() const;

    /// True while the keyboard is taken or watched for a recording.
    bool is_recording_macro() const;
    /// Ends the recording: the keyboard and the mouse are free again.
    void stop_recording();
    /// Records again, keeping the events (the user chose to keep an unsaved recording).
    void resume_recording();
    void remove_keyboard_hook();
    void remove_mouse_hook();

    /// Every delay but the last's becomes a random 50 to 999 ms.
    void randomize_delays();
    /// Every delay but the last's becomes `ms`.
    void set_all_delays(u32 ms);
    /// Shows or hides the delays; hiding sets them to 10 ms.
    void show_delays(bool show);

    /// The events as they stand.
    const macro_event_list_c &events() const;

    /// What hears the desktop's input for every editor made afterwards (tests hear their own).
    static void set_input_backend(macro_input_c::backend backend);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class impl;
    std::unique_ptr<impl> d;
};
