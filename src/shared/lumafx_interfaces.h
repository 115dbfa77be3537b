#pragma once
// The light-effect library as device modules and the kernel see it: the manager (component 1537),
// the device side of lighting (`light_module_i`) and an effect (`lumafx_i`). Slot order is the
// contract with the device modules.
#include "shared/kernel_interfaces.h"
#include "shared/led_matrix.h"

#include <QColor>
#include <QList>
#include <QRect>

class QObject;
class lumafx_mgr_i;

/// Kinds of `trigger_effects`: 0 and 15 come from the mouse, the others from device modules.
enum effect_trigger_kind : int {
    TRIGGER_MOUSE_BUTTON = 0,
    TRIGGER_DPI = 6,
    TRIGGER_SHIFT_LAYER = 11,
    TRIGGER_MOUSE_WHEEL = 15,
};

/// Built-in effect ids.
namespace effect_id {
constexpr u32 fully_lit = 1;
constexpr u32 blink = 2;
constexpr u32 breath = 3;
constexpr u32 heartbeat = 4;
constexpr u32 snake = 6;
constexpr u32 breath_centre = 7;
constexpr u32 heartbeat_sweep = 8;
constexpr u32 qira = 9;
constexpr u32 wave = 10;
constexpr u32 fade = 17;
constexpr u32 ripple = 18;
}

/// A zone's settings record: a 32-byte header, then 2500 LED records. Only passed through.
using zone_light_settings = QByteArray;
inline constexpr int zone_light_settings_size = 32 + 2500 * led_record::size;

/// A record of module-specific operations that the light-effect library only passes through.
struct module_record {
    qint32 value = 0;
    QList<qint32> items;
};

class lumafx_i;

/// The lighting side of a device module (40 slots). The light-effect library calls slots 2 to 7,
/// 12 to 20 and 39; the others are the modules' own and are only forwarded.
class light_module_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xCFFFA6C0, 0xC100, 0x4202, 0x820DFD7974705F58);

    virtual u16 device_id() = 0;                                       // 2: the same for the device's life
    virtual u16 product_id() = 0;                                      // 3: its USB product id
    virtual QObject *event_target() = 0;                               // 4: receives device frames
    virtual int event_type() = 0;                                      // 5: their event type
    virtual QRect canvas_rect() = 0;                                   // 6: its place on a shared effect's canvas
    virtual QList<u16> linked_device_ids() = 0;                        // 7: devices whose effects it shares
    virtual void module_op_8() = 0;                                    // 8
    virtual bool module_op_9() = 0;                                    // 9
    virtual void module_op_10() = 0;                                   // 10
    virtual void module_op_11() = 0;                                   // 11
    virtual u32 current_mode() = 0;                                    // 12
    virtual zone_light_settings zone_settings(u32 mode, u32 zone) = 0; // 13
    virtual QList<u32> zone_ids(u32 mode) = 0;                         // 14
    virtual u32 zone_effect_id(u32 mode, u32 zone) = 0;                // 15
    virtual int zone_brightness(u32 mode, u32 zone) = 0;               // 16: 0..255
    virtual int zone_speed(u32 mode, u32 zone) = 0;                    // 17
    virtual int zone_direction(u32 mode, u32 zone) = 0;                // 18: 2 along the columns
    virtual led_matrix zone_led_matrix(u32 mode, u32 zone) = 0;        // 19
    virtual QColor zone_color(u32 mode, u32 zone, int index) = 0;      // 20
    virtual int module_op_21() = 0;                                    // 21
    virtual void module_op_22() = 0;                                   // 22
    virtual void module_op_23() = 0;                                   // 23
    virtual void module_op_24() = 0;                                   // 24
    virtual void module_op_25() = 0;                                   // 25
    virtual void module_op_26() = 0;                                   // 26
    virtual QList<qint32> module_op_27() = 0;                          // 27
    virtual int module_op_28() = 0;                                    // 28
    virtual void module_op_29() = 0;                                   // 29
    virtual void module_op_30() = 0;                                   // 30
    virtual void module_op_31(int a, int b, int c, QByteArray &value, u8 flag) = 0; // 31: value holds 16 bytes
    virtual QList<qint32> module_op_32() = 0;                                       // 32
    virtual QByteArray module_op_33() = 0;                                          // 33: a 28-byte record
    virtual void module_op_34(int value, module_record record) = 0;                 // 34
    virtual quint64 module_op_35() = 0;                                             // 35
    virtual int module_op_36() = 0;                                                 // 36
    virtual int module_op_37() = 0;                                                 // 37
    virtual void module_op_38() = 0;                                                // 38
    virtual lumafx_i *create_module_effect(u32 effect) = 0; // 39: an effect of the module's own, or null
    virtual ~light_module_i() = default;
};

/// One effect: one zone in one mode, for one or more devices.
class lumafx_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x443BFE9A, 0xB392, 0x4B1A, 0xA7F1F6A2370E8142);

    virtual void init(lumafx_mgr_i *manager, u32 mode, u32 zone) = 0; // 2
    virtual u32 mode() = 0;                                           // 3
    virtual u32 zone() = 0;                                           // 4
    virtual u32 effect() = 0;                                         // 5: its effect id
    virtual void add_device(light_module_i *device) = 0;              // 6
    virtual void remove_device(light_module_i *device) = 0;           // 7
    virtual QList<light_module_i *> devices() = 0;                    // 8
    virtual void start() = 0;                                         // 9
    virtual void request_stop() = 0;                                  // 10
    /// Returns when the effect no longer runs.
    virtual void wait() = 0; // 11
    /// Reads the settings and matrices of every device again.
    virtual void refresh() = 0;       // 12
    virtual u32 frame_interval() = 0; // 13: ms between frames
    virtual void trigger(light_module_i *device, int kind, const QColor *colour, int value, int param) = 0; // 14
    virtual ~lumafx_i() = default;
};

class lumafx_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x7FD6E13B, 0x7252, 0x43F1, 0xB6575755C96B4221);

    /// Called once by the kernel after creating the manager.
    virtual void set_owner(lumafx_mgr_owner_i *owner) = 0; // 2
    /// Runs the effects of the zones of the device's current mode.
    virtual void start_device_effects(light_module_i *device) = 0; // 3
    virtual void stop_device_effects(light_module_i *device) = 0;  // 4
    virtual void stop_all_effects() = 0;                           // 5
    virtual void set_qira_brightness(int brightness) = 0;          // 6
    virtual int get_qira_brightness() = 0;                         // 7
    virtual void trigger_effects(light_module_i *device, int kind, const QColor *colour, int value,
                                 int param) = 0; // 8
    virtual ~lumafx_mgr_i() = default;
};
