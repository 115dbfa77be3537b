#pragma once
// The library's state: the gamepads, the merged controller list, the selection, the rumble that
// is to end, and the receivers of readings.
#include "gameinput/controller_api.h"
#include "gameinput/hid_pairing.h"

#include <QHash>
#include <QPointer>

struct controller_receiver {
    QPointer<QObject> receiver;
    QEvent::Type event_type = QEvent::None;
    QString hid_path;
    QString container_id;
    gamepad_ptr device; ///< null when the path matched no controller with a gamepad
};

/// Locks nest only as controller, selection, receiver; the rumble lock is held over a rumble call
/// and, in the expiry, over the controller lock, so that an expiry never ends a newer rumble. The
/// source's device lock is never held together with one of these.
class controller_manager {
public:
    controller_manager();
    ~controller_manager();

    GameInputSource &source() { return m_source; }

    int refresh();
    int count();
    bool get_info(int index, ControllerInfo *info);
    bool select(const QString &key);
    /// Levels are taken from 0 to 1 (not a number as 0); a duration of 0 runs until the next call.
    bool set_rumble(const QString &key, rumble_levels levels, std::uint32_t duration_ms);
    /// Ends the rumble whose time is up; run after each cycle of readings.
    void expire_rumble();
    void add_receiver(QObject *receiver, QEvent::Type type, const QString &hid_path);
    void remove_receiver(QObject *receiver);
    std::vector<controller_receiver> receivers_snapshot();
    void shutdown();

    /// The selected controller's key; empty when none.
    QString selected_key();

private:
    static void fill_info(const controller_record &record, ControllerInfo *info);
    void on_device_removed(const gamepad_ptr &device);
    void prune_receivers(QObject *receiver);

    GameInputSource m_source;
    std::mutex m_controller_lock;
    std::vector<controller_record> m_controllers;
    std::mutex m_selection_lock;
    gamepad_ptr m_selected_device;
    QString m_selected_key;
    bool m_selected_rumble_capable = false;
    std::mutex m_rumble_lock;
    QHash<QString, std::uint64_t> m_rumble_expiry;
    std::mutex m_receiver_lock;
    std::vector<controller_receiver> m_receivers;
};

/// Whether a gamepad has a low- or a high-frequency motor.
bool can_rumble(const gameinput_device_record &gamepad);
