#pragma once
// Turns the mouse input records that the device service reports into effect triggers: a press
// lights the LED that the device module assigns to the button, again every 100 ms while held;
// the wheel sends wheel triggers.
#include "shared/lumafx_interfaces.h"
#include "shared/trigger_timer.h"

#include <QMap>
#include <QObject>

class lumafx_mgr_i;

class mouse_event_hooker_c final : public QObject, public trigger_timer_client_i {
public:
    static constexpr int record_event = 1000;
    static constexpr int repeat_ms = 100;

    explicit mouse_event_hooker_c(lumafx_mgr_i *manager);
    ~mouse_event_hooker_c() override;

    /// Learns the module's click LEDs ("MOUSE_CLICK_LED_ID_DEFINE") anew.
    void add_device(light_module_i *device);
    /// Forgets the module; with no module left, a held button repeats no more.
    void remove_device(light_module_i *device);
    bool knows(light_module_i *device) const { return m_click_leds.contains(device); }
    /// Whether a held button's triggers are repeating.
    bool repeating() const { return m_timer.active(); }

    /// Handles one record as message 81 carries it.
    void handle_payload(const QByteArray &payload);
    void on_trigger(quint64 id, int param) override;

protected:
    void customEvent(QEvent *event) override;

private:
    struct button_state {
        bool held = false;
        int button = 0;
        int pressed = 0;
    };
    using led_pairs = QList<QPair<qint16, qint16>>;

    lumafx_mgr_i *m_manager;
    QMap<light_module_i *, led_pairs> m_click_leds;
    trigger_timer_c m_timer;
    QMap<u8, button_state> m_buttons;
};
