#pragma once
// What every key function shares: its key listeners, the running and lit flags, the last action
// value, and the events that bring colours, actions and timer commands onto its own thread.
#include "shared/listener_list.h"
#include "shared/quickdeck_interfaces.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

/// The custom events of the key functions.
namespace quickdeck_event_type {
inline constexpr int led_color = 1000;     ///< QColor: the key's light now
inline constexpr int timer_start = 1001;   ///< timer address, qint32 ms: started unless active
inline constexpr int timer_stop = 1002;    ///< timer address
inline constexpr int timer_restart = 1003; ///< timer address, qint32 ms
inline constexpr int state_changed = 1004; ///< the listeners hear the state value
inline constexpr int value_changed = 1005; ///< the function classes' own
inline constexpr int effect_update = 1006; ///< the effect manager applies the current light
} // namespace quickdeck_event_type

class quickdeck_func_base_c : public QObject, public listener_i, public quickdeck_function_i, public msg_observer_i {
public:
    quickdeck_func_base_c();
    ~quickdeck_func_base_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // listener_i, msg_observer_i: nothing in the base.
    void on_listener_mgr_destroyed(listener_mgr_i *) override {}
    void on_msg_notify(u32, QByteArray) override {}

    void set_mgr(quickdeck_mgr_i *mgr) override { m_mgr = mgr; }
    quickdeck_mgr_i *mgr() override { return m_mgr; }
    int listener_count() override { return int(m_listeners.items().size()); }
    void add_listener(quickdeck_key_listener_i *listener) override;
    void remove_listener(quickdeck_key_listener_i *listener) override;
    int function_id() override { return m_function_id; }
    void set_function_id(int id) override { m_function_id = id; }
    QString description() override { return {}; }
    bool is_running() override { return m_running; }
    bool is_lit() override { return m_lit; }
    bool start() override;
    void stop() override;
    void do_action(int value, quickdeck_key_listener_i *listener) override;
    QObject *as_qobject() override { return this; }
    int color_event_type() override { return quickdeck_event_type::led_color; }
    /// Builds the panel once, through the installed builder, and shows the function's values on it.
    void show_panel(QWidget *parent) override;
    /// Deletes the panel, which leaves its parent.
    void close_panel() override;
    /// The panel while it exists.
    QObject *panel() const { return m_panel; }
    /// Whether the panel exists and shows on the screen.
    bool panel_shown() const { return m_panel && m_panel->property("visible").toBool(); }
    /// Shows the values on the panel again, when there is one; `after_reset` after a reset.
    void refresh_panel(bool after_reset = false);

    int state_value() const { return m_state_value; }
    int own_id() const { return m_function_id; }
    /// Whether settings changed since the manager last saved them: set with every message 85
    /// that the function posts, whether or not it was delivered yet.
    bool unsaved() const { return m_unsaved; }
    void set_saved() { m_unsaved = false; }
    const listener_list<quickdeck_key_listener_i> &listeners() const { return m_listeners; }

protected:
    void customEvent(QEvent *event) override;

    /// The settings changed: the update timer fires 300 ms after the last change, and the
    /// manager saves them.
    virtual void mark_changed();
    virtual void on_update_timer() {}
    virtual bool do_start() = 0;
    virtual void do_stop() = 0;

    quickdeck_effect_mgr_i *effect_manager();
    void post_led_off();
    /// The effect thread takes the current light, when a key shows it.
    void request_effect_update();
    /// Leaves whichever effect thread holds the function.
    void leave_effect();
    void set_lit(bool lit);
    void tell_listeners_color(const QColor &color);
    void tell_listeners_display_option(int option);
    /// Takes a listener off the list without stopping; false when it was not there.
    bool drop_listener(quickdeck_key_listener_i *listener)
    {
        if (!m_listeners.contains(listener))
            return false;
        m_listeners.remove(listener);
        return true;
    }
    /// Restarts one of the function's timers on its thread, from any thread.
    void post_timer_restart(QTimer *timer, int ms);
    QTimer *update_timer() const { return m_update_timer; }
    /// Posts message 85 with the function id.
    void post_function_changed();

private:
    void update_timer_triggered();

    quickdeck_mgr_i *m_mgr = nullptr;
    int m_function_id = 0;
    int m_state_value = 0;
    bool m_running = false;
    bool m_lit = false;
    /// Whether the function left its effect after the last update it asked for.
    bool m_left_effect = false;
    bool m_unsaved = false;
    QTimer *m_update_timer = nullptr;
    /// The last colour that the keys were told.
    QColor m_shown_color;
    listener_list<quickdeck_key_listener_i> m_listeners;
    QPointer<QObject> m_panel;
};

/// The payload of a colour event.
QByteArray color_payload(const QColor &color);
QColor read_color_payload(const QByteArray &bytes);

/// Writes a timer command's payload: the timer's address, then, unless negative, the interval.
QByteArray timer_command(QTimer *timer, int ms = -1);
/// The timer named by a timer command, and its interval (-1 when there is none).
QTimer *read_timer_command(const QByteArray &bytes, int *ms);
