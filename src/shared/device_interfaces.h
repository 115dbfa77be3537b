#pragma once
// The device modules and the module manager as other libraries see them. Slot order is the
// contract with the device modules.
#include "shared/kernel_interfaces.h"

#include <QList>
#include <QString>

class QWidget;
class profile_mgr_owner_i;
class dravel_coordinator_i;

/// A bookmark of a module's page.
struct module_bookmark {
    u16 id = 0;
    QString icon_path;
};

/// The object that a device module creates for its device family.
class device_module_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x496AB58B, 0x01F6, 0x49A2, 0x8E1A5D4A498D178C);

    virtual void name(QString &out) = 0; // 1
    virtual u16 type() = 0;              // 2
    /// 0 ready; 1, 3 and 6 working (6 busy); 2 and 5 an update is offered; 8 the device
    /// belongs to the previous suite.
    virtual u16 module_state() = 0;                          // 3
    virtual profile_mgr_owner_i *profile_owner() = 0;        // 4
    virtual void init(orvex_kernel_i *kernel) = 0;           // 5
    virtual void show(QWidget *container, u16 page) = 0;     // 6
    virtual void select_bookmark(u16 bookmark) = 0;          // 7
    virtual void hide() = 0;                                 // 8
    virtual QWidget *tile() = 0;                             // 9
    virtual void bookmarks(QList<module_bookmark> &out) = 0; // 10
    virtual void reserved_11() {}                            // 11
    virtual void start_update() = 0;                         // 12
    virtual ~device_module_i() = default;
};

/// A device family's tile on the main page: the generic tile (component 518) or a module's own,
/// when the widget that the module's `tile` returns also is one.
class module_tile_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xE2C46969, 0xDBDD, 0x40F4, 0xA7215A07C3700D00);

    /// Only the generic tile is initialised: mode 2 for a type of device category 1, else 1.
    virtual void init(u16 type, u32 mode) = 0;
    /// Puts the tile's card into the placeholder.
    virtual void attach_to(QWidget *placeholder) = 0;
    virtual QWidget *widget() = 0;
    virtual u16 product_type() = 0;
    /// 1, 2 or 3: how the tile takes part in the layout.
    virtual u8 tile_kind() = 0;
    virtual ~module_tile_i() = default;
};

struct module_info_row {
    QString name;
    QString value;
};

struct module_menu_entry {
    QString text;
    QString icon_path;
    int id = 0; ///< posted as a message with the card's type
};

/// What the device's card and pop-up show.
class module_ui_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x036746A6, 0x1EAD, 0x48BD, 0xA8AD34AC2D5BC01A);

    virtual void connection_name(QString &out) = 0; // 1
    /// 0 USB, 1 dongle, 2 Wi-Fi, 3 Bluetooth.
    virtual int connection_kind() = 0;                            // 2
    virtual bool has_battery() = 0;                               // 3
    virtual int battery_level() = 0;                              // 4
    virtual bool is_charging() = 0;                               // 5
    virtual void reserved_6() {}                                  // 6
    virtual void info_rows(QList<module_info_row> &out) = 0;      // 7
    virtual void menu_entries(QList<module_menu_entry> &out) = 0; // 8
    virtual ~module_ui_i() = default;
};

/// A module's profiles; reached through `device_module_i::profile_owner`, never queried. The
/// comments give each operation's place in the table, counted from 1 with `query_interface`.
class profile_mgr_i : public interface_i {
public:
    virtual void reserved_3() {}
    virtual void reserved_4() {}
    virtual void reserved_5() {}
    virtual void reserved_6() {}
    virtual void reserved_7() {}
    virtual void profile_value(QVariant &out, int index, QString key) = 0; // 8
    virtual void reserved_9() {}
    virtual void reserved_10() {}
    virtual void reserved_11() {}
    virtual void reserved_12() {}
    virtual void reserved_13() {}
    virtual int current_profile() = 0;               // 14
    virtual void set_current_profile(int index) = 0; // 15
    virtual int profile_count() = 0;                 // 16
    virtual ~profile_mgr_i() = default;
};

class profile_mgr_owner_i : public interface_i {
public:
    virtual profile_mgr_i *profile_mgr() = 0;
    virtual ~profile_mgr_owner_i() = default;
};

class device_identity_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x37C1D02A, 0xAD36, 0x49D1, 0x9A916F37A81E718F);

    virtual u16 vid() = 0;
    virtual u16 pid() = 0;
    virtual ~device_identity_i() = default;
};

/// Answered by a module whose device takes part in layer shifts.
class device_dravel_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x5BDF4601, 0xCB8C, 0x41BA, 0x9D41001519CC16F9);
    virtual ~device_dravel_i() = default;
};

class device_key_list_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x8594690A, 0x201D, 0x46C3, 0x90C4061B20EEF1E6);

    virtual void key_values(QList<u32> &out) = 0;
    virtual ~device_key_list_i() = default;
};

/// One device of the layer-shift feature, as it travels between programs.
struct dravel_device_record {
    u16 vendor_id;
    u16 product_id;
    char16_t name[20]; ///< zero-filled; no terminator when all 20 units are used
    u32 keys[5];
};
static_assert(sizeof(dravel_device_record) == 64, "the record travels between programs");

/// Turns layer shifts reported by modules into messages and keeps the taking part devices.
class dravel_coordinator_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x18632905, 0xA5EA, 0x46CE, 0xA94D895506215F55);

    /// Any thread.
    virtual void notify_shift(u16 vendor_id, u16 product_id, u8 a, u8 b) = 0;
    virtual QList<dravel_device_record> collect_devices() = 0;
    virtual void set_devices(QList<dravel_device_record> devices) = 0;
    virtual void remove_device(u16 vendor_id, u16 product_id) = 0;
    virtual ~dravel_coordinator_i() = default;
};

class module_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xFB50D014, 0x8C7D, 0x47CF, 0xAAA211C119127431);

    virtual void init() = 0; // 2
    /// Later, from the event loop; nothing when the type's module lives.
    virtual void load_module(u16 type) = 0;   // 3
    virtual void unload_module(u16 type) = 0; // 4
    /// Called by a module's `init_module`: the component type that serves a device type.
    virtual void set_define_value(u16 type, u16 component_type) = 0; // 5
    virtual void remove_define_value(u16 type) = 0;                  // 6
    virtual u16 module_count() = 0;                                  // 7
    virtual device_module_i *module_at(u16 index) = 0;               // 8
    virtual device_module_i *find_module(u16 type) = 0;              // 9
    virtual device_module_i *active_module() = 0;                    // 10
    virtual dravel_coordinator_i *dravel_coordinator() = 0;          // 11
    virtual QList<u16> available_types() = 0;                        // 12
    /// The types that count as connected; a type may be listed without a module object.
    virtual QList<u16> loaded_types() = 0;                       // 13
    virtual QList<u16> missing_module_types() = 0;               // 14
    virtual void set_active_module(device_module_i *module) = 0; // 15
    virtual void set_active_type(u16 type) = 0;                  // 16
    virtual ~module_mgr_i() = default;
};

class module_mgr_listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x91FBCE03, 0xDA30, 0x4E6E, 0xACB0783A8FE2F16F);

    virtual void on_module_loaded(u16 type) = 0;
    virtual void on_module_unloading(u16 type) = 0;
    virtual void on_module_unloaded(u16 type) = 0;
    virtual void on_module_request(u16 value) = 0;
    virtual ~module_mgr_listener_i() = default;
};

class device_connection_listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x68C5D7A4, 0xCFA4, 0x4898, 0x913AE3FB58322E73);

    virtual void on_device_connected(u16 type) = 0;
    virtual void on_device_ready(u16 type) = 0;
    virtual void on_device_disconnected(u16 type) = 0;
    virtual ~device_connection_listener_i() = default;
};
