#pragma once
// The sample module's use of the game-controller library: loaded at the first show, its gamepad
// found by the device's ids, its readings sent to one receiver while the page is shown.
#include "gameinput/controller_api.h"

#include <QLibrary>
#include <QObject>

class sample_gamepad_c {
public:
    sample_gamepad_c(std::uint16_t vendor_id, std::uint16_t product_id);
    /// Ends the input and the library, on the thread that started them.
    ~sample_gamepad_c();

    sample_gamepad_c(const sample_gamepad_c &) = delete;
    sample_gamepad_c &operator=(const sample_gamepad_c &) = delete;

    /// Readings of the device's gamepad go to the receiver as events of the type until `stop`.
    /// False when the library or the gamepad is missing.
    bool start(QObject *receiver, QEvent::Type type);
    void stop();
    /// Both motors for half a second.
    bool rumble();
    bool running() const { return m_receiver != nullptr; }

private:
    bool load();
    /// The key of the device's paired gamepad and its HID path; empty when it is not listed.
    std::pair<std::string, QString> find_gamepad();

    const std::uint16_t m_vendor_id;
    const std::uint16_t m_product_id;
    QLibrary m_library;
    bool m_initialised = false;
    std::string m_key;
    QObject *m_receiver = nullptr;
    decltype(&ControllerDll_Initialize) m_initialize = nullptr;
    decltype(&ControllerDll_Shutdown) m_shutdown = nullptr;
    decltype(&ControllerDll_RefreshControllerList) m_refresh = nullptr;
    decltype(&ControllerDll_GetControllerInfo) m_info = nullptr;
    decltype(&ControllerDll_SetRumble) m_rumble = nullptr;
    decltype(&ControllerDll_StartInput) m_start = nullptr;
    decltype(&ControllerDll_StopInput) m_stop = nullptr;
    decltype(&add_controller_data_event_receiver) m_add_receiver = nullptr;
    decltype(&remove_controller_data_event_receiver) m_remove_receiver = nullptr;
};
