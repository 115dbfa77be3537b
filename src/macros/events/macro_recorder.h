#pragma once
// Turns the keys and buttons that the user presses while a macro is recorded into the events of
// a macro_event_list_c: one event per press and release (a held key's repeats dropped), chords
// grouped, the measured or the fixed wait between events, the stop shortcut and the length limit.
// It only decides; who hears the input and who shows the list are its caller's business.
#include "macros/editor/recording_options.h"
#include "macros/events/macro_event_list.h"

#include <QList>
#include <QPoint>

class macro_recorder_c {
public:
    /// Recording ends when an event arrives with this many recorded.
    static constexpr int max_recorded = 480;

    enum class outcome {
        none,
        /// The stop shortcut was pressed: its own events are gone, the recording pauses.
        stop_shortcut,
        /// The list is full: the event was not recorded, the recording ends.
        limit_reached,
    };

    macro_recorder_c(macro_event_list_c &events, macro_recording_options_i &options);

    /// A new recording: the list is emptied.
    void start();
    /// Recording again after a pause at `now_ms`: nothing counts as held, and the pause adds to
    /// no delay.
    void resume(double now_ms);

    /// Milliseconds on the steady clock that event times use.
    static double now_ms();

    /// A key of the kernel's input layer, `time_ms` on a steady clock, with the name that the
    /// desktop gives it (`recorded_key_name`).
    outcome key(std::uint16_t evdev_code, bool pressed, double time_ms, const QString &name);

    /// The name a recorded key is shown with; it asks the desktop, so callers keep it off the
    /// thread that draws.
    static QString recorded_key_name(std::uint16_t evdev_code);
    /// A mouse button, 1 left, 2 middle, 3 right, at a desktop position. Others (the wheel's 4 to 7)
    /// are not recorded, but end a recording that is full.
    outcome button(int button, bool pressed, double time_ms, QPoint where);

    /// Removes the recorded events of the click that ended the recording: the left button's
    /// last press and its release when they lie inside `area` and nothing came after them.
    void remove_ending_click(const std::function<bool(QPoint)> &inside);

private:
    void add(u8 code, u8 kind, const QString &name, u32 held_id, double time_ms);
    bool is_stop_shortcut(u8 usage) const;
    void stop_by_shortcut();

    struct held {
        u32 id;
        u8 usage;
        /// The index of its recorded press, -1 when it was not recorded.
        int event;
    };

    macro_event_list_c &m_events;
    macro_recording_options_i &m_options;
    /// Keys and buttons held that were recorded, by scan code and extended flag (or button code).
    QList<u32> m_pressed;
    /// Every key of the keyboard held, recorded or not: what the stop shortcut is matched against.
    QList<held> m_keys_down;
    double m_last_time = 0;
    bool m_timing = false;
    /// Desktop positions of the recorded mouse events, by event index.
    QList<QPair<int, QPoint>> m_clicks;
};
