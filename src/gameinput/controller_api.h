#pragma once
// The game-controller library as device modules see it: twelve functions with C linkage, the
// records they fill and the event that carries readings. Names of controllers are their keys,
// UTF-8 texts taken from the info records.
#include "platform/gamepads.h"

#include <QEvent>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>

/// The buttons of `ControllerInputState::buttons`, one bit each.
namespace controller_buttons {
constexpr std::uint32_t menu = platform::pad_menu;
constexpr std::uint32_t view = platform::pad_view;
constexpr std::uint32_t a = platform::pad_south;
constexpr std::uint32_t b = platform::pad_east;
constexpr std::uint32_t x = platform::pad_west;
constexpr std::uint32_t y = platform::pad_north;
constexpr std::uint32_t dpad_up = platform::pad_dpad_up;
constexpr std::uint32_t dpad_down = platform::pad_dpad_down;
constexpr std::uint32_t dpad_left = platform::pad_dpad_left;
constexpr std::uint32_t dpad_right = platform::pad_dpad_right;
constexpr std::uint32_t left_shoulder = platform::pad_left_shoulder;
constexpr std::uint32_t right_shoulder = platform::pad_right_shoulder;
constexpr std::uint32_t left_thumbstick = platform::pad_left_stick;
constexpr std::uint32_t right_thumbstick = platform::pad_right_stick;
constexpr std::uint32_t guide = platform::pad_guide;
} // namespace controller_buttons

/// One controller of the list. Every text is UTF-8, cut to its field less one byte and ended by a NUL.
struct ControllerInfo {
    char key[128];
    std::uint16_t vendor_id;
    std::uint16_t product_id;
    std::uint16_t version;
    std::uint16_t usage_page;
    std::uint16_t usage;
    char name[256];
    char gi_container_id[64];
    char gi_device_id[128];
    char gi_root_device_id[128];
    char gi_pnp_path[512];
    char gi_instance_path[512];
    char hid_path[512];
    char hid_container_id[64];
    char hid_instance_id[512];
    char hid_mi00_instance_id[512];
    std::uint32_t match_level;
    std::uint8_t has_gameinput;
    std::uint8_t has_hid;
    std::uint8_t rumble_capable;
};
static_assert(sizeof(ControllerInfo) == 3348 && alignof(ControllerInfo) == 4);
static_assert(offsetof(ControllerInfo, name) == 138 && offsetof(ControllerInfo, hid_mi00_instance_id) == 2826 &&
              offsetof(ControllerInfo, match_level) == 3340 && offsetof(ControllerInfo, rumble_capable) == 3346);

/// One reading: sticks from -1 to 1 with up positive, triggers from 0 to 1. All zero when `valid` is 0.
struct alignas(8) ControllerInputState {
    std::uint64_t timestamp = 0; ///< microseconds of the monotonic clock
    std::uint32_t buttons = 0;   ///< `controller_buttons`
    float left_thumb_x = 0;
    float left_thumb_y = 0;
    float right_thumb_x = 0;
    float right_thumb_y = 0;
    float left_trigger = 0;
    float right_trigger = 0;
    bool valid = false;
    std::uint8_t reserved[3] = {};
};
static_assert(sizeof(ControllerInputState) == 40 && alignof(ControllerInputState) == 8);
static_assert(offsetof(ControllerInputState, left_thumb_x) == 12 &&
              offsetof(ControllerInputState, left_trigger) == 28 && offsetof(ControllerInputState, valid) == 36);
Q_DECLARE_METATYPE(ControllerInputState)

/// A reading for one receiver, posted to it every cycle while input runs. Its destructor, virtual
/// table and type information are emitted wherever it is used, so that a module checks the events
/// it gets without linking the library; the library exports them too, with its constructors and
/// assignment.
class Q_DECL_EXPORT controller_data_event_c : public QEvent {
public:
    explicit controller_data_event_c(QEvent::Type type);
    controller_data_event_c(const controller_data_event_c &other);
    Q_DECL_EXPORT ~controller_data_event_c() override = default;
    controller_data_event_c &operator=(const controller_data_event_c &other);

    QVariant state; ///< a `ControllerInputState`
    QString hid_path;
    QString container_id;
};

extern "C" {
Q_DECL_EXPORT bool ControllerDll_Initialize();
Q_DECL_EXPORT void ControllerDll_Shutdown();
Q_DECL_EXPORT int ControllerDll_RefreshControllerList();
Q_DECL_EXPORT int ControllerDll_GetControllerCount();
Q_DECL_EXPORT bool ControllerDll_GetControllerInfo(int index, ControllerInfo *info);
Q_DECL_EXPORT bool ControllerDll_SelectController(const char *key);
/// Stored and never called.
Q_DECL_EXPORT bool ControllerDll_SetInputCallback(void *callback, void *context);
Q_DECL_EXPORT bool ControllerDll_SetRumble(const char *key, float low_frequency, float high_frequency,
                                           float left_trigger, float right_trigger, std::uint32_t duration_ms);
Q_DECL_EXPORT bool ControllerDll_StartInput();
Q_DECL_EXPORT void ControllerDll_StopInput();
Q_DECL_EXPORT void add_controller_data_event_receiver(QObject *receiver, QEvent::Type type, QString hid_path);
Q_DECL_EXPORT void remove_controller_data_event_receiver(QObject *receiver);
}
