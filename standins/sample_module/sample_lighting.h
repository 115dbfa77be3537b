#pragma once
// The lighting of a simulated mouse or keyboard: two modes of two zones each, the LED layout,
// the user's choice for every zone (kept in the settings folder), and the frames that the
// light-effect library sends, which go to the device as output reports.
#include "shared/lumafx_interfaces.h"

#include <QObject>
#include <functional>

class sample_lighting_c final : public QObject, public light_module_i, public generic_usage_i, public listener_i {
public:
    static constexpr int frame_event = 1000;
    static constexpr u32 mode_count = 2;
    static constexpr u32 first_zone = 1;
    static constexpr u32 zone_count = 2;

    struct zone_choice {
        u32 effect = 0; ///< 0: no effect
        QColor colour;
        int speed = 6;
        int brightness = 255;
    };

    /// Writes one output report to the device; false when that failed.
    using report_writer = std::function<bool(const unsigned char *, std::size_t)>;

    /// Lighting for device types 301 (mouse) and 302 (keyboard); null for other types.
    static std::unique_ptr<sample_lighting_c> make(u16 type, u16 product_id, report_writer write);
    ~sample_lighting_c() override;

    /// Runs the effects of the current mode, or stops them. A mode without an effect runs none and
    /// leaves the device dark.
    void start();
    void stop();
    bool started() const { return m_started; }

    u32 mode() const { return m_mode; }
    void set_mode(u32 mode);
    zone_choice choice(u32 mode, u32 zone) const;
    void set_choice(u32 mode, u32 zone, const zone_choice &choice);

    /// The latest device frame, and a callback for each new one.
    const led_matrix &last_frame() const { return m_last_frame; }
    led_matrix layout() const { return m_layout; }
    void set_frame_listener(std::function<void()> listener) { m_frame_listener = std::move(listener); }

    /// What the device reports: a DPI stage change and a layer-shift key.
    void on_dpi_changed(int stage);
    void on_layer_shift(bool held);

    // interface_i, generic_usage_i, listener_i
    void *query_interface(const iid &asked) override;
    void release() override {}
    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }
    void on_listener_mgr_destroyed(listener_mgr_i *) override { m_manager = nullptr; }

    // light_module_i
    u16 device_id() override { return m_type; }
    u16 product_id() override { return m_product_id; }
    QObject *event_target() override { return this; }
    int event_type() override { return frame_event; }
    QRect canvas_rect() override;
    QList<u16> linked_device_ids() override;
    void module_op_8() override {}
    bool module_op_9() override { return false; }
    void module_op_10() override {}
    void module_op_11() override {}
    u32 current_mode() override { return m_mode; }
    QByteArray zone_settings(u32 mode, u32 zone) override;
    QList<u32> zone_ids(u32 mode) override;
    u32 zone_effect_id(u32 mode, u32 zone) override { return choice(mode, zone).effect; }
    int zone_brightness(u32 mode, u32 zone) override { return choice(mode, zone).brightness; }
    int zone_speed(u32 mode, u32 zone) override { return choice(mode, zone).speed; }
    int zone_direction(u32, u32) override { return 2; }
    led_matrix zone_led_matrix(u32 mode, u32 zone) override;
    QColor zone_color(u32 mode, u32 zone, int) override { return choice(mode, zone).colour; }
    int module_op_21() override { return -1; }
    void module_op_22() override {}
    void module_op_23() override {}
    void module_op_24() override {}
    void module_op_25() override {}
    void module_op_26() override {}
    QList<qint32> module_op_27() override { return {}; }
    int module_op_28() override { return -1; }
    void module_op_29() override {}
    void module_op_30() override {}
    void module_op_31(int, int, int, QByteArray &, u8) override {}
    QList<qint32> module_op_32() override { return {}; }
    QByteArray module_op_33() override { return QByteArray(28, 0); }
    void module_op_34(int, module_record) override {}
    quint64 module_op_35() override { return 0; }
    int module_op_36() override { return -1; }
    int module_op_37() override { return -1; }
    void module_op_38() override {}
    lumafx_i *create_module_effect(u32) override { return nullptr; }

protected:
    void customEvent(QEvent *event) override;

private:
    struct layout_cell {
        int led = -1;                          ///< -1: no LED in this cell
        int zone_in_mode[mode_count] = {0, 0}; ///< bit z set: zone z selects the LED in that mode
    };
    sample_lighting_c(u16 type, u16 product_id, report_writer write);
    lumafx_mgr_i *manager();
    void load();
    void save() const;
    void write_frame(const led_matrix &frame);
    bool keyboard() const { return m_type == keyboard_type; }

    static constexpr u16 mouse_type = 301;
    static constexpr u16 keyboard_type = 302;

    const u16 m_type;
    const u16 m_product_id;
    report_writer m_write;
    u32 m_mode = 0;
    zone_choice m_choices[mode_count][zone_count];
    QList<QList<layout_cell>> m_cells;
    led_matrix m_layout;
    led_matrix m_last_frame;
    std::function<void()> m_frame_listener;
    lumafx_mgr_i *m_manager = nullptr;
    bool m_started = false;
    bool m_effects_running = false; ///< started with a mode that has an effect
    int m_dpi_stage = 0;
};
