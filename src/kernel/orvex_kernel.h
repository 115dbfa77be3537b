#pragma once
// The service locator of the main program: it creates and owns every manager and component, and
// answers the interfaces through which they are found.
#include "mainwindow/orvex_kernel_fm.h"
#include "shared/component_interfaces.h"
#include "shared/device_interfaces.h"
#include "shared/key_menu_interfaces.h"
#include "shared/listener_list.h"
#include "shared/lumafx_interfaces.h"
#include "shared/services.h"
#include "shared/settings_interfaces.h"
#include "shared/support_interfaces.h"
#include "shared/update_interfaces.h"

#include <QObject>
#include <QPointer>
#include <memory>

class battery_tray_icon_c;
class QLibrary;
class QProcess;
class QWidget;
class banner_mgr_c;
class campaigns_c;
class comp_creator_c;
class ipc_server_c;
class orvex_1_ipc_socket_c;
class quick_guide_c;
class log_c;
class macro_mgr_c;
class eula_handler_c;
class faq_c;
class auto_updater_c;
class notify_update_fm;
class process_detecter_c;

class orvex_kernel_c : public QObject,
                       public orvex_kernel_i,
                       public listener_mgr_i,
                       public language_mgr_i,
                       public module_mgr_owner_i,
                       public translator_mgr_owner_i,
                       public settings_tool_owner_i,
                       public general_settings_mgr_owner_i,
                       public system_volume_monitor_owner_i,
                       public mic_monitor_owner_i,
                       public notification_center_owner_i,
                       public macro_mgr_owner_i,
                       public message_center_owner_i,
                       public main_widget_owner_i,
                       public lumafx_mgr_owner_i,
                       public static_data_mgr_owner_i,
                       public auto_updater_owner_i,
                       public main_frame_owner_i,
                       public support_owner_i,
                       public google_analytics_tool_owner_i,
                       public low_battery_center_owner_i,
                       public plugin_mgr_owner_i,
                       public win_msg_processor_mgr_i,
                       public generic_usage_i,
                       public ipc_server_owner_i,
                       public queue_overlay_mgr_owner_i,
                       public battery_tray_icon_owner_i,
                       public game_input_owner_i,
                       public device_refresh_i,
                       public update_notice_i,
                       public msg_observer_i {
public:
    /// `main_window` is the hidden top-level window that owns the kernel.
    explicit orvex_kernel_c(QWidget *main_window);
    ~orvex_kernel_c() override;

    // interface_i, for every part
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // orvex_kernel_i
    void init() override;
    void show_main_window() override;
    void close_main_window() override;
    bool has_main_window() override { return m_main_form; }
    QWidget *module_content_widget() override;
    orvex_overlay_i *overlay_host(bool create) override;
    /// The open main window form, or null.
    orvex_kernel_fm_c *main_form() const { return m_main_form; }

    /// Whether the licence agreement counts as accepted: the cached release was accepted (before
    /// this run's check has been answered, the stored answer counts), or no content server is
    /// configured to ask.
    bool is_eula_agreed() const;
    eula_handler_c *eula_handler() const { return m_eula.get(); }
    faq_c *faq() const { return m_faq.get(); }

    // device_refresh_i: the FAQ of the present devices is asked for.
    void refresh_for_device() override;

    // update_notice_i: the notice shows while the main window is closed; true offers the
    // download, false says it has finished.
    void show_update_notice(bool offer) override;
    notify_update_fm *update_notice() const { return m_notify_update_fm.get(); }

    // msg_observer_i: messages 44 and 45 keep the versions of a connected device's module and
    // firmware in the crash reports' data.
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    // listener_mgr_i
    void add_listener(listener_i *listener) override { m_listeners.add(listener); }
    void remove_listener(listener_i *listener) override { m_listeners.remove(listener); }

    // language_mgr_i
    u16 language() override { return m_language; }
    void set_language(u16 index) override;

    // owner interfaces
    module_mgr_i *module_mgr() override { return m_module_mgr.get(); }
    translator_mgr_i *translator_mgr() override { return m_translator.get(); }
    settings_tool_i *settings_tool() override { return m_settings_tool.get(); }
    general_settings_mgr_i *general_settings_mgr() override { return m_settings_mgr.get(); }
    system_volume_monitor_i *system_volume_monitor() override { return m_volume_monitor.get(); }
    mic_monitor_i *mic_monitor() override { return m_mic_monitor.get(); }
    notification_center_i *notification_center() override { return m_notification_center.get(); }
    void set_bell_count(u32 count) override;
    macro_mgr_i *macro_mgr() override;
    message_center_i *message_center() override { return m_message_center.get(); }
    QWidget *main_widget() override;
    QRect main_widget_rect() override;
    lumafx_mgr_i *lumafx_mgr() override { return m_lumafx.get(); }
    static_data_mgr_i *static_data_mgr() override { return m_static_data.get(); }
    auto_updater_i *auto_updater() override;
    QSize main_frame_size() override;
    support_i *support() override { return m_support.get(); }
    google_analytics_tool_i *google_analytics_tool() override { return m_analytics.get(); }
    low_battery_center_i *low_battery_center() override { return m_low_battery.get(); }
    plugin_mgr_i *plugin_mgr() override { return m_plugin_mgr.get(); }
    queue_overlay_mgr_i *queue_overlay_mgr() override { return m_queue_overlay_mgr.get(); }
    battery_tray_icon_i *battery_tray_icon() override;
    game_input_i *game_input() override { return m_game_input.get(); }

    // win_msg_processor_mgr_i
    void add_processor(win_msg_processor_i *processor) override;
    void remove_processor(win_msg_processor_i *processor) override { m_processors.remove(processor); }
    /// Hands a native event of the main window to every processor.
    void dispatch_native_event(const void *event);

    // generic_usage_i
    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    // ipc_server_owner_i
    void send(u16 product, u16 command, QByteArray data) override;

    /// Removes what an installed update left in the data folder's "Install/", unless an update is
    /// being prepared there or installed from it. Runs 2 s after the start.
    void remove_install_leftovers();

private:
    /// Deletes the closed form once its close has run to the end.
    void destroy_main_window();
    QLibrary *load_module_library(const QString &name);
    template <class I>
    released_ptr<I> create(u16 type);
    void load_services();
    void load_translator();
    void load_light_effects();
    void load_plugin_manager();
    void register_fonts();
    void init_language();
    void apply_language();
    void start_device_service();
    void stop_device_service();
    void start_session_monitor();
    /// At start: a notification and the notice when an update downloaded before waits to be installed.
    void offer_waiting_update();
    void unload_libraries();
    /// Closes the main form, so that its close handling runs, and deletes what is left of it.
    void close_main_form();
    void on_EULA_confirm_finish(bool f_agree);

    QPointer<QWidget> m_main_window;
    QPointer<orvex_kernel_fm_c> m_main_form;
    std::unique_ptr<comp_creator_c> m_factory;
    std::unique_ptr<log_c> m_update_log;
    u16 m_language = 0;
    bool m_stopping = false;

    QLibrary *m_services_library = nullptr;
    QLibrary *m_translator_library = nullptr;
    QLibrary *m_resource_library = nullptr;
    QLibrary *m_light_effect_library = nullptr;
    QLibrary *m_plugin_library = nullptr;

    released_ptr<settings_tool_i> m_settings_tool;
    released_ptr<message_center_i> m_message_center;
    released_ptr<notification_center_i> m_notification_center;
    released_ptr<google_analytics_tool_i> m_analytics;
    released_ptr<low_battery_center_i> m_low_battery;
    std::unique_ptr<battery_tray_icon_c> m_battery_tray;
    released_ptr<translator_mgr_i> m_translator;
    released_ptr<lumafx_mgr_i> m_lumafx;
    released_ptr<plugin_mgr_i> m_plugin_mgr;
    std::unique_ptr<macro_mgr_c> m_macro_mgr;
    released_ptr<game_input_i> m_game_input;
    released_ptr<module_mgr_i> m_module_mgr;
    released_ptr<system_volume_monitor_i> m_volume_monitor;
    released_ptr<mic_monitor_i> m_mic_monitor;
    released_ptr<queue_overlay_mgr_i> m_queue_overlay_mgr;
    released_ptr<static_data_mgr_i> m_static_data;
    std::unique_ptr<ipc_server_c> m_ipc_server;
    /// The link to the previous suite's monitor.
    std::unique_ptr<orvex_1_ipc_socket_c> m_legacy_link;
    std::unique_ptr<quick_guide_c> m_quick_guide;
    std::unique_ptr<campaigns_c> m_campaigns;
    std::unique_ptr<banner_mgr_c> m_banner_mgr;
    std::unique_ptr<QProcess> m_device_service;
    std::unique_ptr<eula_handler_c> m_eula;
    std::unique_ptr<faq_c> m_faq;
    std::unique_ptr<auto_updater_c> m_auto_updater;
    std::unique_ptr<process_detecter_c> m_process_detecter;
    std::unique_ptr<notify_update_fm> m_notify_update_fm;
    released_ptr<support_i> m_support;
    released_ptr<general_settings_mgr_i> m_settings_mgr;

    listener_list<listener_i> m_listeners;
    listener_list<win_msg_processor_i> m_processors;
};
