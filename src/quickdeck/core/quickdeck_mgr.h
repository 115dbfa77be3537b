#pragma once
// The plug-in object: the plug-in towards the host, and the manager of the key functions, their
// effect threads, their settings file and the apps that other components register.
#include "quickdeck/core/quickdeck_page.h"
#include "shared/quickdeck_interfaces.h"
#include "shared/trigger_timer.h"

#include <QList>
#include <QMap>
#include <memory>

class quickdeck_effect_mgr_c;

class quickdeck_mgr_c final : public plugin_i,
                              public quickdeck_mgr_i,
                              public generic_usage_i,
                              public msg_observer_i,
                              public trigger_timer_client_i {
public:
    quickdeck_mgr_c();
    ~quickdeck_mgr_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // plugin_i
    void init() override;
    u16 plugin_id() override { return quickdeck_plugin_id; }
    void show_page() override { show_main_page(); }
    /// Another page takes the window: the page hides, and shows again at the next opening.
    void close_page() override;
    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    // quickdeck_mgr_i
    bool has_function(int function_id) override;
    void attach_listener(int function_id, quickdeck_key_listener_i *listener) override;
    void detach_listener(int function_id, quickdeck_key_listener_i *listener) override;
    void detach_listener_everywhere(quickdeck_key_listener_i *listener) override;
    quickdeck_function_i *function(int function_id) override { return m_functions.value(function_id); }
    quickdeck_effect_mgr_i *effect_mgr() override;
    QColor key_color(int function_id) override;
    QMap<int, bool> lit_flags() override { return m_lit_flags; }
    void set_lit_flag(int function_id, bool lit) override { m_lit_flags[function_id] = lit; }
    void reset_all() override;
    void reset_function(int function_id) override;
    void run_action(int function_id, int value, quickdeck_key_listener_i *listener) override;
    /// Builds the page on first use, and shows it unless it is shown.
    void show_main_page() override;
    void register_app(third_party_app_function_i *app) override;
    int app_count() override { return int(m_apps.size()); }
    third_party_app_function_i *app_at(int index) override { return m_apps.value(index); }
    third_party_app_function_i *app(int app_id) override;
    QList<third_party_app_function_i *> apps_for_function(int function_id) override;

    // msg_observer_i
    void on_msg_notify(u32 msg_id, QByteArray payload) override;
    // trigger_timer_client_i
    void on_trigger(quint64 id, int param) override;

    /// The builder of the page; without one the side bar's button opens nothing.
    static void set_page_factory(quickdeck_page_factory factory);
    /// The page faded out: the plug-in deletes it later and forgets it.
    void release_main_page(quickdeck_page_i *page);
    /// The page is being deleted by someone else.
    void forget_main_page(quickdeck_page_i *page);
    quickdeck_page_i *main_page() const { return m_page; }

    /// The settings file of the key functions.
    static QString settings_path();
    /// Whether some loaded device module can host Quickdeck keys.
    static bool is_available();
    /// Whether the settings file keeps a sign-in of the streaming service.
    static bool has_stored_sign_in();
    static void forget_stored_sign_in();

private:
    using creator = quickdeck_function_i *(*)();

    void save_pending();
    void release_functions();
    void answer_notifications();

    QMap<int, creator> m_creators;
    QMap<int, quickdeck_function_i *> m_functions;
    QList<third_party_app_function_i *> m_apps;
    /// The plug-in's own app, the streaming service's client; registered first.
    released_ptr<third_party_app_function_i> m_own_app;
    QMap<int, bool> m_lit_flags;
    std::unique_ptr<quickdeck_effect_mgr_c> m_effects;
    std::unique_ptr<trigger_timer_c> m_timer;
    QList<int> m_pending_save_ids;
    QList<qint32> m_watched_notification_ids;
    quickdeck_page_i *m_page = nullptr;
};
