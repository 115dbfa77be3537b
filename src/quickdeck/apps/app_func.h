#pragma once
// A key function that follows an outside app of the manager's registry: the binding to the app,
// which it starts and stops, the states that the app reports, each with an on/off switch and a
// light of its own, and the settings group that keeps them.
#include "quickdeck/core/quickdeck_func_base.h"
#include "quickdeck/levels/level_table.h"

#include <QStringList>

class app_func_c : public quickdeck_func_base_c, public third_party_app_quickdeck_function_i {
public:
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void load_settings(QString path) override;
    void save_settings(QString path) override;
    void reset() override;
    /// The light of the state shown; without one, the first state's.
    int effect() override { return light().effect; }
    int speed() override { return light().speed; }
    int brightness() override { return light().brightness; }
    QColor color() override { return light().color; }
    int display_option() override { return m_display_option; }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// Binds the function to another app: a running function stops the old one, unless another
    /// running function is bound to it too, and starts the new one.
    void set_app(int app_id) override;
    int app_id() override { return m_app_id; }

    // What the panel calls; a state outside the lights, or an unchanged value, is ignored.
    void set_state_enabled(int state, bool on);
    void set_state_effect(int state, int effect);
    void set_state_speed(int state, int speed);
    void set_state_brightness(int state, int brightness);
    void set_state_color(int state, QColor color);
    void set_display_option(int option);

    /// Each state's switch and light; a threshold where a state has one.
    const level_table &lights() const { return m_lights; }

protected:
    /// How a function binds to its app.
    struct binding {
        /// The app at construction, and the one that a load binds to unless the file is read.
        int default_app;
        /// The app that a reset binds to.
        int reset_app;
        /// Whether a load takes the app from the file.
        bool stored;
    };
    /// `names`: the states' names in usage records. `reset_lights`: what a reset restores.
    app_func_c(QString group, QStringList names, const level_table &lights, const level_table &reset_lights,
               binding bound, const level_keys &keys);

    bool do_start() override;
    void do_stop() override;

    /// The light that the state now shown takes; -1 when none is shown.
    virtual int shown_light() = 0;
    /// Message 65 from the bound app, after its id.
    virtual void on_app_connected(QDataStream &rest) = 0;
    /// After a stored group was read.
    virtual void after_load() {}
    /// After a light was edited.
    virtual void light_edited(int) {}

    third_party_app_function_i *bound_app();
    /// The bound app's interface; null, and logged when `log_failure`, without one.
    template <class I>
    I *app_interface(bool log_failure)
    {
        I *found = query<I>(bound_app());
        if (!found && log_failure)
            log_query_failure();
        return found;
    }
    void log_query_failure();
    /// Lights the key in the light's look, or takes it dark when the light is -1 or switched off.
    void show_light(int light);
    level_table &edit_lights() { return m_lights; }
    QString state_name(int state) const { return m_names.value(state); }
    /// Stores a light's value, unless the state is unknown or the value unchanged, and posts its
    /// usage record.
    template <class T>
    void change(int state, T level_look::*member, T value);

    /// Which edits of the state shown wait for the update timer, 300 ms after the last edit, whose
    /// `on_update_timer` shows the light then; the others show at once.
    enum class deferred_edits { none, switches, all };
    deferred_edits m_deferred_edits = deferred_edits::none;
    /// The edits have paused: the state shown lights in its new look, or goes dark when its light
    /// is switched off.
    void on_update_timer() override
    {
        if (m_deferred_edits != deferred_edits::none)
            show_light(shown_light());
    }

private:
    const level_look &light();
    /// Starts the bound app: at once when it can, else it is asked to connect.
    bool start_app();
    /// Stops the app unless another running function is bound to it.
    void release_app(int app_id);
    void rebind(int app_id);

    const QString m_group;
    const QStringList m_names;
    const level_table m_reset_lights;
    const binding m_binding;
    const level_keys m_keys;
    level_table m_lights;
    int m_app_id;
    int m_display_option = 0;
};
