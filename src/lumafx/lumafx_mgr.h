#pragma once
// The light-effect manager (component 1537): runs the effects of the device modules' lighting
// zones, one delegate for each module, the mouse trigger and the ambient effect's brightness.
#include "shared/listener_list.h"
#include "shared/lumafx_interfaces.h"
#include "shared/trigger_timer.h"

#include <QFuture>
#include <QMap>
#include <QObject>
#include <memory>

class light_module_delegate_c;
class mouse_event_hooker_c;

class lumafx_mgr_c final : public listener_mgr_i,
                           public lumafx_mgr_i,
                           public trigger_timer_client_i,
                           public msg_observer_i {
public:
    static constexpr quint64 save_trigger = 0xFF01;
    static constexpr int save_delay_ms = 10000;
    static constexpr int tick_ms = 10;

    lumafx_mgr_c();
    ~lumafx_mgr_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void add_listener(listener_i *listener) override { m_listeners.add(listener); }
    void remove_listener(listener_i *listener) override { m_listeners.remove(listener); }

    void set_owner(lumafx_mgr_owner_i *owner) override { m_owner = owner; }
    void start_device_effects(light_module_i *device) override;
    void stop_device_effects(light_module_i *device) override;
    void stop_all_effects() override;
    void set_qira_brightness(int brightness) override;
    int get_qira_brightness() override { return m_qira_brightness; }
    void trigger_effects(light_module_i *device, int kind, const QColor *colour, int value, int param) override;

    void on_trigger(quint64 id, int param) override;
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    // For tests.
    QList<lumafx_i *> effects() const { return m_effects; }
    light_module_delegate_c *delegate_of(light_module_i *device) const;
    mouse_event_hooker_c *mouse_hooker() const { return m_hooker.get(); }
    /// Waits for a running stop of all effects and releases what it stopped.
    void finish_stopping();

private:
    using creator = interface_i *(*)();

    lumafx_i *find_effect(u32 effect, light_module_i *device, u32 mode, u32 zone);
    /// The mode and zone for which the effect holds the delegate; false when it doesn't hold it.
    bool held_for(lumafx_i *effect, light_module_i *delegate, u32 &mode, u32 &zone);
    /// Takes the delegate out of the effect; an effect left without devices is ended.
    void leave_effect(lumafx_i *effect, light_module_i *delegate);
    void end_effect(lumafx_i *effect);
    lumafx_i *create_effect(light_module_i *device, u32 effect);
    void save_brightness();
    void release_stopped();

    lumafx_mgr_owner_i *m_owner = nullptr;
    int m_qira_brightness = 255;
    trigger_timer_c m_timer;
    std::unique_ptr<mouse_event_hooker_c> m_hooker;
    QMap<u32, creator> m_creators;
    QMap<light_module_i *, light_module_delegate_c *> m_delegates;
    QList<lumafx_i *> m_effects;
    listener_list<listener_i> m_listeners;

    // A stop of all effects ends them on the pool; they are released here, on their own thread,
    // once the stop of their batch has ended them.
    QObject m_context;
    QFuture<void> m_stopping;
    quint64 m_stop_batch = 0;
    QList<lumafx_i *> m_stopped;
    /// A stop of all effects whose releases are still to come, and to be logged after them.
    bool m_release_due = false;
};
