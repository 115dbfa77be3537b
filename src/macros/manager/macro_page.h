#pragma once
// What the macro manager asks of its page, the full-window page on which the user manages the
// library. The manager creates the page on first demand through the factory it is given, owns it,
// and tells it of the changes it carries out.
#include "shared/macro_interfaces.h"

#include <QRect>

class QWidget;
class macro_mgr_c;

/// The recording options that a macro's usage text names.
struct macro_recording_options {
    bool keyboard_events = false;
    bool mouse_clicks = false;
    bool record_delays = false;
    bool shortcut_enabled = false;
    bool fixed_delays = false;
    int repeat_count = 1;
};

class macro_page_i {
public:
    /// The page tells its manager `forget_page` when it goes, however it goes.
    virtual ~macro_page_i() = default;

    virtual QWidget *widget() = 0;
    /// Becomes a child of `parent` with that geometry and fades in on its start view.
    virtual void show_main(QWidget *parent, QRect geometry) = 0;
    /// The same, on the recording view of a new macro that was asked for from outside.
    virtual void show_new_macro(QWidget *parent, QRect geometry) = 0;
    /// Closes at once, stopping a recording and its hooks; the page may delete itself as it closes.
    virtual void close_page() = 0;
    virtual void fade_out_and_close() = 0;
    /// Rebuilds the view of the manager's own menu; modes 1 and 2 add the panel's follow-ups.
    virtual void refresh_macro_list(int mode) = 0;
    virtual void select_macro(macro_i *macro) = 0;
    virtual void open_selected_macro() = 0;
    virtual void on_group_deleted(const QString &group) = 0;
    virtual void on_macro_deleted(const QString &group, const QString &name) = 0;
    virtual macro_recording_options recording_options() = 0;
};
