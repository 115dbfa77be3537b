#pragma once
// The ambient lighting engine as the light-effect library sees it. The engine lives in a library
// of its own, loaded at run time; its two exports are resolved by name. Slot order is the
// contract between the two libraries, which are built against the same Qt.
#include "shared/interface.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

/// Kinds of input given to `input_event`; the same numbers key the engine's layers.
enum qira_input_kind : std::uint8_t {
    QIRA_INPUT_DPI = 1,    ///< DPI change: value is not 0 for up, red, green, blue the DPI colour
    QIRA_INPUT_LIGHTS = 5, ///< ignored as input
    QIRA_INPUT_CLICK = 6,  ///< click: value is the LED number on the device with that PID
    QIRA_INPUT_DRAVEL = 8, ///< key-layer key: value is the LED number, flag not 0 while held
    QIRA_INPUT_WHEEL = 9,  ///< mouse wheel: value is the signed step
};

class qira_effect_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xD8F216CF, 0x4525, 0x4E3A, 0xB1C41441F79FCCAA);

    /// Once, before `start`: the device-layout description and the PIDs of the devices.
    virtual void init(QString json_path, QList<int> pids) = 0; // 2
    virtual void UpdatePIDs(QList<int> pids) = 0;              // 3
    /// Starts the frame loop; call `stop` before the next `start`.
    virtual void start() = 0; // 4
    /// Returns when the frame loop has ended.
    virtual void stop() = 0; // 5
    virtual void input_event(std::uint8_t kind, int value, std::uint8_t flag, int pid, std::uint8_t red,
                             std::uint8_t green, std::uint8_t blue) = 0; // 6
    virtual void set_light_speed(std::uint8_t speed) = 0;                // 7
    virtual void set_event_intensity(std::uint8_t intensity) = 0;        // 8
    /// Copies at most `size` bytes of the device's latest LED colours; the count copied.
    virtual int GetLedData(int pid, char *buffer, int size) = 0;              // 9
    virtual QStringList get_led_layout_text() = 0;                            // 10
    virtual QMap<int, QList<QList<bool>>> get_led_grids(QList<int> pids) = 0; // 11
    virtual QList<int> get_led_enumeration(int pid) = 0;                      // 12
    virtual ~qira_effect_i() = default;
};

/// The library's exports, resolved by these names. `create_qira_effect` returns the one instance
/// (making it on the first call); `release_qira_effect` deletes it. Releasing the instance
/// through its own `release` is the same as `release_qira_effect`.
extern "C" {
using create_qira_effect_fn = qira_effect_i *(*)();
using release_qira_effect_fn = void (*)();
}

inline constexpr const char *qira_create_export = "create_qira_effect";
inline constexpr const char *qira_release_export = "release_qira_effect";
