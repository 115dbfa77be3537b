#pragma once
// The Quickdeck plug-in's contract with device modules and the apps that other components
// register: key functions, key listeners, the effect manager and the manager itself. The slot
// orders are shared with those libraries.
#include "shared/framework.h"

#include <QColor>
#include <QList>
#include <QMap>

class QObject;
class QWidget;
class quickdeck_mgr_i;
class quickdeck_effect_mgr_i;

/// The plug-in id under which the plug-in manager hands out the Quickdeck plug-in.
inline constexpr u16 quickdeck_plugin_id = 1;

/// The key functions, by the id that device modules bind keys to.
namespace quickdeck_function_id {
inline constexpr int profile_1 = 1;
inline constexpr int profile_5 = 5;
inline constexpr int cycle_profile = 6;
inline constexpr int open_suite = 7;
inline constexpr int mute_mic = 8;
inline constexpr int mute_speaker = 9;
inline constexpr int next_track = 10;
inline constexpr int previous_track = 11;
inline constexpr int play_pause = 12;
inline constexpr int volume_up = 13;
inline constexpr int volume_down = 14;
inline constexpr int instant_call = 17;
inline constexpr int instant_message = 18;
inline constexpr int streaming = 20;
inline constexpr int mouse_battery = 21;
inline constexpr int keyboard_battery = 22;
inline constexpr int headset_battery = 23;
inline constexpr int cpu_load = 24;
inline constexpr int gpu = 25;
inline constexpr int memory_load = 26;
} // namespace quickdeck_function_id

/// The light effects of a key.
namespace quickdeck_effect {
inline constexpr int fully_lit = 1;
inline constexpr int blink = 2;
inline constexpr int breathe = 3;
} // namespace quickdeck_effect

/// What a device module gives for each key it hosts. Called on the host's GUI thread only.
class quickdeck_key_listener_i {
public:
    virtual void reserved_0() {}
    virtual void reserved_1() {}
    virtual void on_action(int function_id, int value) = 0;
    /// The key's light now.
    virtual void on_led_color(int function_id, QColor color) = 0;
    /// The function's configured colour changed.
    virtual void on_color_setting(int function_id, QColor color) = 0;
    /// The second LED's option: 0 always light up, 1 follow LED 1, 2 none.
    virtual void on_display_option(int function_id, int option) = 0;
    virtual ~quickdeck_key_listener_i() = default;
};

class quickdeck_function_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xB6A4F2AB, 0xC5CF, 0x4FAA, 0xB3C3261807DAE754);

    virtual void set_mgr(quickdeck_mgr_i *mgr) = 0;                       // 2
    virtual void load_settings(QString path) = 0;                         // 3
    virtual void save_settings(QString path) = 0;                         // 4
    virtual quickdeck_mgr_i *mgr() = 0;                                   // 5
    virtual int listener_count() = 0;                                     // 6
    virtual void add_listener(quickdeck_key_listener_i *listener) = 0;    // 7
    virtual void remove_listener(quickdeck_key_listener_i *listener) = 0; // 8
    virtual int function_id() = 0;                                        // 9
    virtual void set_function_id(int id) = 0;                             // 10
    virtual QString name() = 0;                                           // 11
    virtual QString description() = 0;                                    // 12
    /// Restores the function's default settings.
    virtual void reset() = 0;      // 13
    virtual bool is_running() = 0; // 14
    virtual bool is_lit() = 0;     // 15
    virtual bool start() = 0;      // 16
    virtual void stop() = 0;       // 17
    /// A key press or a state that the device reports; `listener` may be null.
    virtual void do_action(int value, quickdeck_key_listener_i *listener) = 0; // 18
    virtual QObject *as_qobject() = 0;                                         // 19
    virtual int color_event_type() = 0;                                        // 20
    virtual int effect() = 0;                                                  // 21
    virtual int speed() = 0;                                                   // 22
    virtual int brightness() = 0;                                              // 23
    /// The key's colour as it should be shown now.
    virtual QColor color() = 0;                   // 24
    virtual int display_option() = 0;             // 25
    virtual void show_panel(QWidget *parent) = 0; // 26
    virtual void close_panel() = 0;               // 27
    virtual ~quickdeck_function_i() = default;
};

/// Lights keys: one worker thread for each effect type.
class quickdeck_effect_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x3C5610B2, 0x61EA, 0x44AD, 0xB9BEF611AAA08D42);

    virtual void start_effect(quickdeck_function_i *function) = 0;
    /// Applies the function's current light setting, moving it to the thread of its effect.
    virtual void update_effect(quickdeck_function_i *function) = 0;
    virtual void remove_effect(quickdeck_function_i *function) = 0;
    /// Ends every thread and waits for them.
    virtual void stop_all() = 0;
    virtual ~quickdeck_effect_mgr_i() = default;
};

/// An outside application that key functions follow, registered with the manager under an id.
class third_party_app_function_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x2DB4744D, 0x666C, 0x4ECE, 0x8700D22233FC07AB);

    virtual void init(quickdeck_mgr_i *mgr) = 0; // 2
    virtual QString name() = 0;                  // 3
    virtual bool is_installed() = 0;             // 4
    virtual int app_id() = 0;                    // 5
    /// 1: the app can be started at once.
    virtual int state() = 0;    // 6
    virtual void connect() = 0; // 7
    /// The key functions that the app serves.
    virtual QList<int> function_ids() = 0; // 8
    virtual bool start() = 0;              // 9
    virtual void stop() = 0;               // 10
    virtual void open_setup(int page) = 0; // 11
    virtual ~third_party_app_function_i() = default;
};

class quickdeck_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x702011BD, 0x0322, 0x418A, 0xB86FD2453C11E1F6);

    virtual bool has_function(int function_id) = 0; // 2
    /// Binds a key to a function; the function starts with its first key.
    virtual void attach_listener(int function_id, quickdeck_key_listener_i *listener) = 0; // 3
    virtual void detach_listener(int function_id, quickdeck_key_listener_i *listener) = 0; // 4
    virtual void detach_listener_everywhere(quickdeck_key_listener_i *listener) = 0;       // 5
    virtual quickdeck_function_i *function(int function_id) = 0;                           // 6
    virtual quickdeck_effect_mgr_i *effect_mgr() = 0;                                      // 7
    virtual QColor key_color(int function_id) = 0;                                         // 8
    virtual QMap<int, bool> lit_flags() = 0;                                               // 9
    virtual void set_lit_flag(int function_id, bool lit) = 0;                              // 10
    virtual void reset_all() = 0;                                                          // 11
    virtual void reset_function(int function_id) = 0;                                      // 12
    /// A press, or for profile keys the state that the device reports.
    virtual void run_action(int function_id, int value, quickdeck_key_listener_i *listener) = 0; // 13
    virtual void show_main_page() = 0;                                                           // 14
    virtual void register_app(third_party_app_function_i *app) = 0;                              // 15
    virtual int app_count() = 0;                                                                 // 16
    virtual third_party_app_function_i *app_at(int index) = 0;                                   // 17
    /// The app registered last under the id.
    virtual third_party_app_function_i *app(int app_id) = 0;                            // 18
    virtual QList<third_party_app_function_i *> apps_for_function(int function_id) = 0; // 19
    virtual ~quickdeck_mgr_i() = default;
};

/// What the common light editor calls on a single-state function when the user edits.
class quickdeck_common_fm_owner_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x470B02B6, 0xA8B5, 0x48D8, 0xA0E5956D28923FF3);

    virtual void set_effect(int effect) = 0;
    virtual void set_speed(int speed) = 0;
    virtual void set_brightness(int brightness) = 0;
    virtual void set_color(QColor color) = 0;
    virtual void set_display_option(int option) = 0;
    virtual ~quickdeck_common_fm_owner_i() = default;
};

/// A key function that follows an outside app: which app of the manager's it is bound to.
class third_party_app_quickdeck_function_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x246BBC26, 0x4CF7, 0x4A9C, 0x85F898BB20D0417D);

    virtual void set_app(int app_id) = 0; // 2
    virtual int app_id() = 0;             // 3
    virtual ~third_party_app_quickdeck_function_i() = default;
};

/// The calls and unread messages of a communication app, answered by its app object. The app
/// posts message 65 (its app id as qint16, then a bool: a call was declined) when either changes,
/// and message 64 (its app id) when its `state` changes.
class communication_app_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x13030BD6, 0xEA39, 0x4AC3, 0x9EF4B202CF73AD30);

    virtual bool has_unread_messages() = 0; // 2
    /// How long the unread state has lasted, in milliseconds.
    virtual int unread_age_ms() = 0;      // 3
    virtual void clear_unread() = 0;      // 4
    virtual bool has_incoming_call() = 0; // 5
    virtual bool is_call_active() = 0;    // 6
    virtual void answer_call() = 0;       // 7
    virtual void hang_up_call() = 0;      // 8
    virtual ~communication_app_i() = default;
};

/// A streaming app: whether the user's stream is live, and starting or stopping it. The app
/// posts message 65 (its app id as qint16) when it learned the live state anew.
class streaming_app_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x8E7B83A8, 0xF6AF, 0x453D, 0x9D2609F1346C1B53);

    virtual bool is_live() = 0;      // 2
    virtual void start_stream() = 0; // 3
    virtual void stop_stream() = 0;  // 4
    virtual ~streaming_app_i() = default;
};

/// The apps under which other components offer the data that the level keys show.
namespace quickdeck_app_id {
inline constexpr int streaming_service = 4097;
inline constexpr int communication = 4098;
inline constexpr int broadcaster = 4100;
inline constexpr int stream_studio = 4101;
inline constexpr int gpu = 4102;
inline constexpr int processor_load = 4103;
inline constexpr int memory_load = 4104;
} // namespace quickdeck_app_id

/// The processor's load, answered by the app 4103.
class cpu_usage_source_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x70595C45, 0x9E78, 0x433A, 0xB1209107C292CDF5);

    /// The load in percent. Called on the GUI thread.
    virtual double current_usage() = 0; // 2
    /// Called once for each start of a key function, on a thread of its own, before the first
    /// `current_usage`; it may take its time.
    virtual void prepare() = 0; // 3
    virtual ~cpu_usage_source_i() = default;
};

/// The memory's load, answered by the app 4104.
class ram_usage_source_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x8247810D, 0x1A77, 0x42D2, 0xBE603AB03FF2F1B9);

    /// The load in percent. Called on the GUI thread.
    virtual double current_usage() = 0; // 2
    virtual ~ram_usage_source_i() = default;
};

/// The graphics processor's load or temperature, answered by the app 4102. Called on the GUI
/// thread, but `prepare` on a thread of its own, which may still run while the others are called.
class gpu_usage_source_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xF9B847FE, 0x21E4, 0x4871, 0xBEB78E4817A1335F);

    /// What `current_value` gives from now on: 0 the load in percent, 1 the temperature in
    /// degrees Celsius.
    virtual void select_monitor_type(int type) = 0; // 2
    virtual int current_value() = 0;                // 3
    /// Called once for each start of the key function, after `select_monitor_type`, before the
    /// first `current_value`; it may take its time.
    virtual void prepare() = 0; // 4
    /// The key function stopped.
    virtual void finish() = 0; // 5
    virtual ~gpu_usage_source_i() = default;
};

/// What a level panel calls on its key function when the user edits a level.
class quickdeck_perf_fm_owner_i : public interface_i {
public:
    virtual void set_monitor_type(int type) = 0;                      // 2
    virtual void set_level_enabled(int level, bool on) = 0;           // 3
    virtual void set_level_threshold(int level, int percent) = 0;     // 4
    virtual void set_level_effect(int level, int effect) = 0;         // 5
    virtual void set_level_speed(int level, int speed) = 0;           // 6
    virtual void set_level_brightness(int level, int brightness) = 0; // 7
    virtual void set_level_color(int level, QColor color) = 0;        // 8
    virtual void set_display_option(int option) = 0;                  // 9
    virtual ~quickdeck_perf_fm_owner_i() = default;
};

/// The charge that a device battery key shows, for callers outside the plug-in that hold it.
class battery_quickdeck_function_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x63A64BA0, 0x827A, 0x45F7, 0x974A9808140ACAFE);

    virtual int battery_level() = 0; // 2
    virtual ~battery_quickdeck_function_i() = default;
};
