#pragma once
// A host for the plug-in's code: a message centre that delivers on the event loop as the real
// one does, a volume monitor that a test drives, an update client, a product database whose
// categories and types the test sets, and a kernel that counts the main window's showings.
#include "quickdeck/effects/quickdeck_effect_mgr.h"
#include "recording_keys.h"
#include "rig/empty_comp_creator.h"
#include "rig/product_database.h"
#include "rig/queued_message_center.h"
#include "rig/windowless_kernel.h"
#include "shared/component_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/listener_list.h"
#include "shared/quickdeck_interfaces.h"
#include "shared/update_interfaces.h"

#include <QColor>
#include <QMap>
#include <QMetaObject>
#include <QObject>

class quickdeck_host final : public QObject,
                             public rig::windowless_kernel,
                             public message_center_owner_i,
                             public system_volume_monitor_owner_i,
                             public auto_updater_owner_i,
                             public settings_tool_owner_i,
                             public rig::queued_message_center,
                             public system_volume_monitor_i,
                             public listener_mgr_i,
                             public auto_updater_i {
public:
    quickdeck_host() : m_factory(static_cast<orvex_kernel_i *>(this)) {}

    void *query_interface(const iid &asked) override
    {
        if (asked == interface_i::id)
            return static_cast<interface_i *>(static_cast<orvex_kernel_i *>(this));
        if (asked == system_volume_monitor_owner_i::id)
            return with_monitor ? static_cast<system_volume_monitor_owner_i *>(this) : nullptr;
        if (asked == listener_mgr_i::id)
            return static_cast<listener_mgr_i *>(this);
        return answer_query<orvex_kernel_i, message_center_owner_i, auto_updater_owner_i, settings_tool_owner_i>(this,
                                                                                                                 asked);
    }
    void release() override {}

    // orvex_kernel_i
    void show_main_window() override { ++main_window_shown; }

    message_center_i *message_center() override { return this; }
    system_volume_monitor_i *system_volume_monitor() override { return this; }
    auto_updater_i *auto_updater() override { return this; }
    settings_tool_i *settings_tool() override { return with_products ? &products : nullptr; }

    // system_volume_monitor_i
    int volume() override { return speaker_volume; }
    bool is_speaker_muted() override { return speaker_muted; }
    void toggle_speaker_mute() override { speaker_muted = !speaker_muted; }
    bool is_mic_muted() override { return mic_muted; }
    void toggle_mic_mute() override { mic_muted = !mic_muted; }
    void add_listener(listener_i *listener) override { volume_listeners.add(listener); }
    void remove_listener(listener_i *listener) override { volume_listeners.remove(listener); }
    /// Tells every listener of the monitor, as the monitor would.
    template <class F>
    void tell_volume_listeners(F &&tell)
    {
        volume_listeners.notify([&](listener_i *l) {
            if (auto *heard = query<system_volume_listener_i>(l))
                tell(heard);
        });
    }

    // auto_updater_i
    void search_update(bool) override {}
    void start_download() override {}
    bool start_update() override { return false; }
    bool has_update() override { return update_available; }
    bool is_downloading() override { return false; }
    bool is_searching() override { return false; }
    bool check_packages() override { return false; }
    void cancel_download() override {}
    QDateTime last_search_time() override { return {}; }

    rig::product_database products;
    bool with_products = true;
    bool with_monitor = true;
    int speaker_volume = 40;
    bool speaker_muted = false;
    bool mic_muted = false;
    bool update_available = false;
    int main_window_shown = 0;
    listener_list<listener_i> volume_listeners;

private:
    rig::empty_comp_creator m_factory;
};

/// Counts the events of one type that reach the objects it watches.
class event_counter : public QObject {
public:
    explicit event_counter(int type) : m_type(type) {}
    int seen = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen += int(event->type()) == m_type;
        return false;
    }

private:
    const int m_type;
};

/// Whether one of the plug-in's effect threads holds the function.
inline bool in_effect(quickdeck_mgr_i *mgr, quickdeck_function_i *function)
{
    auto *effects = static_cast<quickdeck_effect_mgr_c *>(mgr->effect_mgr());
    for (int type : {quickdeck_effect::fully_lit, quickdeck_effect::blink, quickdeck_effect::breathe})
        if (effects->thread(type) && effects->thread(type)->holds_function(function))
            return true;
    return false;
}
