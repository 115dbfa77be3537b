#pragma once
// The common part of the built-in effects: the devices, their settings, the canvas that spans all
// of them and one zone frame for each device. A frame is computed from the effect's state alone,
// so `run_frame` can be stepped by hand; started effects are stepped by the library's loop.
#include "lumafx/frame_loop.h"
#include "lumafx/press_event.h"
#include "shared/lumafx_interfaces.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <atomic>

using colour_column = QList<QColor>;
using colour_canvas = QList<colour_column>;
using mask_canvas = QList<QList<u8>>;

class effect_base_c : public QObject, public lumafx_i, public frame_client_i {
public:
    /// `threaded`: the effect runs frames in the loop; otherwise it posts only when asked.
    effect_base_c(u32 effect, bool threaded);
    ~effect_base_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void init(lumafx_mgr_i *manager, u32 mode, u32 zone) override;
    u32 mode() override;
    u32 zone() override;
    u32 effect() override { return u32(m_id); }
    void add_device(light_module_i *device) override;
    void remove_device(light_module_i *device) override;
    QList<light_module_i *> devices() override;
    void start() override;
    void request_stop() override;
    void wait() override;
    void refresh() override;
    u32 frame_interval() override { return 50; }
    void trigger(light_module_i *, int, const QColor *, int, int) override {}

    virtual void apply_settings();
    virtual void rebuild_canvas();

    /// One pass of the loop: rebuild when something changed, compute, post. The delay to the next.
    int run_frame() override;

    // What a frame is made of, for tests and for the effects.
    colour_canvas output_canvas() const;
    QMap<u16, QMap<u16, int>> led_positions() const;

protected:
    /// The effect's frame, into m_output; called under the mutex with a canvas that is not empty.
    virtual void compute_frame() {}
    /// After each rebuild of the canvas, under the mutex.
    virtual void on_rebuilt() {}
    void clear_output_alpha();
    /// The press that a reactive effect's event carries, with the pressed LED's canvas position;
    /// false for other events and for LEDs that the zone doesn't show.
    bool take_press(QEvent *event, led_press &press, int &position) const;
    /// A value for the slow speeds 1 to 3, the middle ones 4 to `middle_last`, and all others.
    static int by_speed(int speed, int slow, int middle, int fast, int middle_last = 7);
    /// Moves a level up or down by a step, turning at 0 and at the limit.
    static void step_level(int &level, bool &rising, int step, int limit);
    void post_frame();
    bool canvas_empty() const { return m_base.isEmpty() || m_base.first().isEmpty(); }
    int column_count() const { return static_cast<int>(m_base.size()); }
    int row_count() const { return canvas_empty() ? 0 : static_cast<int>(m_base.first().size()); }
    /// The base alpha of a cell, 0..255.
    int base_alpha(int i, int j) const { return m_base[i][j].alpha(); }
    void set_out_alpha(int i, int j, int alpha) { m_output[i][j].setAlpha(std::clamp(alpha, 0, 255)); }
    /// The canvas position of a device's LED, or -1 when the LED is outside the zone or unknown.
    int led_position(u16 device_id, int led_id) const;
    static int clamp_speed(int speed) { return std::clamp(speed, 0, 11); }

    // Everything below is guarded by m_lock.
    mutable QRecursiveMutex m_lock;
    std::atomic<bool> m_stop_requested{false};
    bool m_dirty = false;
    int m_id = -1;
    int m_mode = -1;
    int m_zone = -1;
    lumafx_mgr_i *m_manager = nullptr;
    int m_speed = 100, m_pending_speed = 100;
    int m_brightness = 255, m_pending_brightness = 255;
    float m_brightness_factor = 1.0f;
    int m_direction = 2, m_pending_direction = 0;
    QRect m_canvas_rect;
    colour_canvas m_base;
    colour_canvas m_output;
    mask_canvas m_mask;

private:
    /// What an effect needs of a device, read when it is added or refreshed: the device's own
    /// answers may change while a frame is made.
    struct device_info {
        QRect rect;
        u16 device_id = 0;
        QObject *target = nullptr;
        int event_type = -1;
    };
    device_info read_info(light_module_i *device) const;

    const bool m_threaded;
    QList<light_module_i *> m_devices;
    QMap<light_module_i *, led_matrix> m_active, m_pending;
    QMap<light_module_i *, device_info> m_active_info, m_pending_info;
    QMap<u16, QMap<u16, int>> m_led_positions;
};
