#pragma once
// Interfaces of the services that the suite's outside libraries provide.
#include "shared/kernel_interfaces.h"

#include <QStringList>

/// Component 514. Delivers every post to the observers of its id, on the GUI thread.
class message_center_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x2E76E252, 0xFA8B, 0x466C, 0xA3163C0A0C42E9BF);

    virtual void post(u32 msg_id, QByteArray payload) = 0;
    /// An observer subscribes once per id.
    virtual void subscribe(u32 msg_id, msg_observer_i *observer) = 0;
    /// Removes the observer from every id.
    virtual void unsubscribe(msg_observer_i *observer) = 0;
    virtual ~message_center_i() = default;
};

/// Component 257.
class translator_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xB4163EA0, 0xCC02, 0x483E, 0x9CFDA3C23FF275B5);

    /// A source text in the current language.
    virtual QString translate(QString source) = 0;
    /// The text of an id in the current language.
    virtual QString text(u32 text_id) = 0;
    virtual ~translator_mgr_i() = default;
};

/// Component 513: the product database. The slot order is shared with device modules; the
/// reserved slots keep it.
class settings_tool_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x57C276E0, 0xB6DF, 0x4984, 0x813DB6E99E053B4D);

    virtual void init() = 0;                                // 2
    virtual u16 product_kind(u16 vid, u16 pid) = 0;         // 3
    virtual u16 device_category(u16 type) = 0;              // 4
    virtual void reserved_5() {}                            // 5
    virtual QString device_name(u16 type) = 0;              // 6
    virtual QString type_name(u16 type) = 0;                // 7
    virtual QString panel_info(u16 type) = 0;               // 8
    virtual void reserved_9() {}                            // 9
    virtual QStringList image_list(u16 type) = 0;           // 10
    virtual u16 master_type(u16 type) = 0;                  // 11
    virtual u16 type_vid(u16 type) = 0;                     // 12
    virtual u16 type_pid(u16 type) = 0;                     // 13
    virtual u16 master_vid(u16 type) = 0;                   // 14
    virtual u16 master_pid(u16 type) = 0;                   // 15
    virtual QString display_name(u16 type, u8 variant) = 0; // 16
    virtual void reserved_17() {}                           // 17
    /// Whether the type is offered while the update search has no server.
    virtual bool offline_listed(u16 type) = 0;           // 18
    virtual void reserved_19() {}                        // 19
    virtual void reserved_20() {}                        // 20
    virtual void reserved_21() {}                        // 21
    virtual void reserved_22() {}                        // 22
    virtual void reserved_23() {}                        // 23
    virtual bool can_uninstall(u16 type) = 0;            // 24
    virtual QString product_label(u16 type) = 0;         // 25
    virtual u16 product_type(u16 vid, u16 pid) = 0;      // 26
    virtual u16 alternate_type(u16 vid, u16 pid) = 0;    // 27
    virtual u16 type_by_name(QString name) = 0;          // 28
    virtual QString dll_version(u16 type) = 0;           // 29
    virtual QString data_dir(u16 type) = 0;              // 30
    virtual QString module_file_name(u16 type) = 0;      // 31
    virtual QString fw_version(u16 type) = 0;            // 32
    virtual QString module_dir(u16 type) = 0;            // 33
    virtual void reserved_34() {}                        // 34
    virtual QString images_version(u16 type) = 0;        // 35
    virtual QString install_dir(u16 type) = 0;           // 36
    virtual QList<u16> related_types(u16 type) = 0;      // 37
    virtual QList<u16> supported_vids() = 0;             // 38
    virtual QList<u16> all_types() = 0;                  // 39
    virtual void reserved_40() {}                        // 40
    virtual QString faq_list_language(u16 language) = 0; // 41
    virtual QString faq_file_language(u16 language) = 0; // 42
    virtual QString faq_product_name(u16 type) = 0;      // 43
    virtual QString product_name(u16 type) = 0;          // 44
    virtual ~settings_tool_i() = default;
};

/// Component 517.
class notification_center_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x83D201E6, 0x1BF5, 0x412F, 0x973CD00BD1A2587B);

    virtual void reserved_2() {}
    /// When the user takes the action, `message_id` is posted with `data`.
    virtual void add_notification(u16 product_type, u32 message_id, QString title, QString text, u32 flag,
                                  QString action_text, QByteArray data) = 0;
    virtual u32 unread_count() = 0;
    virtual void show_panel() = 0;
    virtual void hide_panel() = 0;
    virtual bool is_panel_visible() = 0;
    virtual ~notification_center_i() = default;
};

/// Component 8193, from outside the suite; the main window makes one for each call.
class login_service_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x1F373AF6, 0xF131, 0x4B10, 0xAAA6FB6579B4AF06);

    virtual void reserved_2() {}
    virtual void logout() = 0;
    virtual void login(u32 first, u32 second) = 0;
    virtual ~login_service_i() = default;
};

/// Component 519.
class google_analytics_tool_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x0411CADD, 0x215F, 0x4327, 0x99C54A5BC3ED6235);

    virtual void reserved_2() {}
    virtual void send_event(QString action, QString category, QString label, QString old_value, QString new_value,
                            QString extra) = 0;
    virtual ~google_analytics_tool_i() = default;
};

/// Component 521.
class low_battery_center_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x72283F4A, 0x66C7, 0x4A42, 0x865083D7245041EA);

    virtual ~low_battery_center_i() = default;
};

/// Component 8449: finds, loads and owns the plug-ins.
class plugin_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x1B7AE44D, 0x4CC2, 0x4125, 0x890D02773FAD2407);

    virtual void reserved_2() {}
    virtual QList<u16> plugin_ids() = 0;
    /// The loaded plug-ins in their order.
    virtual void plugins(QList<plugin_i *> &out) = 0;
    /// Null for an unknown id; the caller does not own it.
    virtual plugin_i *plugin(u16 plugin_id) = 0;
    virtual void reserved_6() {}
    virtual void reserved_7() {}
    virtual void show_manager_page() = 0;
    virtual ~plugin_mgr_i() = default;
};

/// Component types of the outside libraries.
namespace comp_type {
constexpr u16 translator_mgr = 257;
constexpr u16 settings_tool = 513;
constexpr u16 message_center = 514;
constexpr u16 system_volume_monitor = 515;
constexpr u16 mic_monitor = 516;
constexpr u16 notification_center = 517;
constexpr u16 module_tile = 518;
constexpr u16 google_analytics_tool = 519;
constexpr u16 low_battery_center = 521;
constexpr u16 game_input = 523;
constexpr u16 lumafx_mgr = 1537;
constexpr u16 login_service = 8193;
constexpr u16 plugin_mgr = 8449;
}

/// The entry points of a library that the suite loads.
extern "C" {
using init_module_fn = void (*)(comp_creator_i *factory);
using exit_module_fn = void (*)();
using create_plugin_fn = plugin_i *(*)(comp_creator_i *factory);
}

#define ORVEX_EXPORT extern "C" __attribute__((visibility("default")))
