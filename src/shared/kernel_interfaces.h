#pragma once
// The kernel's own interfaces and the owner interfaces through which every service is found.
#include "shared/framework.h"

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;
class orvex_overlay_i;

// Services whose interfaces are declared beside the subsystems that provide them.
class module_mgr_i;
class translator_mgr_i;
class settings_tool_i;
class general_settings_mgr_i;
class system_volume_monitor_i;
class mic_monitor_i;
class notification_center_i;
class macro_mgr_i;
class message_center_i;
class lumafx_mgr_i;
class static_data_mgr_i;
class auto_updater_i;
class support_i;
class google_analytics_tool_i;
class low_battery_center_i;
class plugin_mgr_i;
class queue_overlay_mgr_i;
class battery_tray_icon_i;
class game_input_i;

class orvex_kernel_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x01D95327, 0x2EA2, 0x4D16, 0xA99BEF4D6717121C);

    virtual void init() = 0;
    virtual void show_main_window() = 0;
    virtual void close_main_window() = 0;
    virtual bool has_main_window() = 0;
    virtual QWidget *module_content_widget() = 0;
    virtual orvex_overlay_i *overlay_host(bool create) = 0;
    virtual ~orvex_kernel_i() = default;
};

/// What the kernel asks of the content server once the present devices are known: the module
/// manager calls it after every scan, after a module was started and when a module is missing.
class device_refresh_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x5B7E2C41, 0x9A3D, 0x4E86, 0xB1C4D2E9F07A3356);

    virtual void refresh_for_device() = 0;
    virtual ~device_refresh_i() = default;
};

class language_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x0AEA2014, 0xDD59, 0x461D, 0x9A41E3E7C5BF25D7);

    virtual u16 language() = 0;
    virtual void set_language(u16 index) = 0;
    virtual ~language_mgr_i() = default;
};

/// A handler of the desktop's native events that device modules may attach to the main window.
class win_msg_processor_i : public interface_i {
public:
    virtual void attach(quintptr native_window) = 0;
    virtual void process(const void *native_event) = 0;
    virtual ~win_msg_processor_i() = default;
};

class win_msg_processor_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x0043F696, 0xDC25, 0x4CA6, 0x8A560F836FCD9EA0);

    virtual void add_processor(win_msg_processor_i *processor) = 0;
    virtual void remove_processor(win_msg_processor_i *processor) = 0;
    virtual ~win_msg_processor_mgr_i() = default;
};

/// Sends a command to the device service; dropped while the main window is closed.
class ipc_server_owner_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x66585F77, 0x8076, 0x4972, 0x82D274380BF76730);

    virtual void send(u16 product, u16 command, QByteArray data) = 0;
    virtual ~ipc_server_owner_i() = default;
};

// Each owner interface has one getter in its first own slot. One class implements them all, so
// each getter has a name of its own. Its arguments are names, which take no parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ORVEX_OWNER(owner, service, getter, d1, d2, d3, d4)                                                            \
    class owner : public interface_i {                                                                                 \
    public:                                                                                                            \
        static constexpr iid id = make_iid(d1, d2, d3, d4);                                                            \
        virtual service *getter() = 0;                                                                                 \
        virtual ~owner() = default;                                                                                    \
    };                                                                                                                 \
    template <>                                                                                                        \
    struct owner_of<service> {                                                                                         \
        using type = owner;                                                                                            \
        static service *get(owner *o) { return o->getter(); }                                                          \
    };
// NOLINTEND(bugprone-macro-parentheses)

/// Which owner interface hands out a service.
template <class service>
struct owner_of;

// clang-format off
ORVEX_OWNER(module_mgr_owner_i,            module_mgr_i,            module_mgr,            0x8C06E001, 0x0333, 0x4624, 0x983804B40E6E34B2)
ORVEX_OWNER(translator_mgr_owner_i,        translator_mgr_i,        translator_mgr,        0x7C8E22BD, 0x532D, 0x4F13, 0x9FF323DC26ADE260)
ORVEX_OWNER(settings_tool_owner_i,         settings_tool_i,         settings_tool,         0xDCB94AE2, 0xAD64, 0x4B4A, 0x826D400ADEC82087)
ORVEX_OWNER(general_settings_mgr_owner_i,  general_settings_mgr_i,  general_settings_mgr,  0x4ED279B3, 0x3811, 0x4178, 0x999EBE23EEFC89A5)
ORVEX_OWNER(system_volume_monitor_owner_i, system_volume_monitor_i, system_volume_monitor, 0xDE15E341, 0x3175, 0x4E62, 0xBF7951BD5E049ECD)
ORVEX_OWNER(mic_monitor_owner_i,           mic_monitor_i,           mic_monitor,           0x5488775B, 0x2BFA, 0x4908, 0xAA26F3510C06DEBE)
ORVEX_OWNER(macro_mgr_owner_i,             macro_mgr_i,             macro_mgr,             0xE5F0CD7B, 0x6906, 0x4732, 0x82583973C513EF8E)
ORVEX_OWNER(message_center_owner_i,        message_center_i,        message_center,        0xFD37C14C, 0xF14E, 0x4BBB, 0x9916CC26EAB88304)
ORVEX_OWNER(lumafx_mgr_owner_i,            lumafx_mgr_i,            lumafx_mgr,            0x5356F817, 0x3603, 0x4740, 0x97BFCD3D0172C1F2)
ORVEX_OWNER(static_data_mgr_owner_i,       static_data_mgr_i,       static_data_mgr,       0xEADF74C1, 0x0D6C, 0x443C, 0xA7CD4AFB0D6EEE38)
ORVEX_OWNER(auto_updater_owner_i,          auto_updater_i,          auto_updater,          0xAC4C7BB2, 0x4D53, 0x4FD7, 0x8BD40779B149B1D2)
ORVEX_OWNER(support_owner_i,               support_i,               support,               0xCD88BD70, 0x96F2, 0x4EF5, 0xA8F2E04FEA0319A0)
ORVEX_OWNER(google_analytics_tool_owner_i, google_analytics_tool_i, google_analytics_tool, 0xDAAC4196, 0xB010, 0x42F2, 0x91BD1BA831610281)
ORVEX_OWNER(low_battery_center_owner_i,    low_battery_center_i,    low_battery_center,    0x252689F3, 0x38B6, 0x421B, 0xB61876C5D14FA6B8)
ORVEX_OWNER(plugin_mgr_owner_i,            plugin_mgr_i,            plugin_mgr,            0xAA3029E3, 0x97BC, 0x47B4, 0xBD78CEFAC315669B)
ORVEX_OWNER(queue_overlay_mgr_owner_i,     queue_overlay_mgr_i,     queue_overlay_mgr,     0xD3E199A3, 0xD215, 0x4B31, 0x8D62312AFE9EBAD7)
ORVEX_OWNER(battery_tray_icon_owner_i,     battery_tray_icon_i,     battery_tray_icon,     0x6DC59C22, 0xA1DE, 0x4C0C, 0xA77E7304F1EF17B0)
ORVEX_OWNER(game_input_owner_i,            game_input_i,            game_input,            0xBE1CB8CB, 0x1EAD, 0x4FB1, 0xB299870A3CC516F8)
// clang-format on
#undef ORVEX_OWNER

class notification_center_owner_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x2F5EA364, 0x5121, 0x4D48, 0x89BDD531D836EE5B);

    virtual notification_center_i *notification_center() = 0;
    /// Shows the count on the main window's bell, when the window is open.
    virtual void set_bell_count(u32 count) = 0;
    virtual ~notification_center_owner_i() = default;
};

template <>
struct owner_of<notification_center_i> {
    using type = notification_center_owner_i;
    static notification_center_i *get(type *o) { return o->notification_center(); }
};

class main_widget_owner_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x9DCC0DD4, 0x6ECC, 0x41B1, 0x8894660694502134);

    /// The main window's overlay area, or null without a main window.
    virtual QWidget *main_widget() = 0;
    /// That area's geometry; (0, 0, 800, 600) without a main window.
    virtual QRect main_widget_rect() = 0;
    virtual ~main_widget_owner_i() = default;
};

class main_frame_owner_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x3D8866DB, 0x4FBB, 0x487C, 0x8DBCB5AA052418F0);

    /// The main window's device-tab size; 100 x 100 without a main window.
    virtual QSize main_frame_size() = 0;
    virtual ~main_frame_owner_i() = default;
};

/// The service `S` through the kernel: factory, its owner, the owner interface, its getter.
/// Null when any link is missing; nothing is cached, each call walks the chain again.
template <class S>
S *service()
{
    auto *factory = comp_creator();
    auto *owner = query<typename owner_of<S>::type>(factory ? factory->owner() : nullptr);
    return owner ? owner_of<S>::get(owner) : nullptr;
}

/// A kernel interface that is not an owner interface (`orvex_kernel_i`, `language_mgr_i`, ...).
template <class I>
I *kernel_part()
{
    auto *factory = comp_creator();
    return query<I>(factory ? factory->owner() : nullptr);
}

/// The battery icons in the system tray, one for each device family; components that know a
/// device's battery report it here as the battery message does.
class battery_tray_icon_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xE1102122, 0xD8C4, 0x43DE, 0xA6F303A84B7535E7);

    virtual void update(u16 type, bool show, u16 level, bool charging) = 0;
    virtual ~battery_tray_icon_i() = default;
};
