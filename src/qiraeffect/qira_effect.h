#pragma once
// The ambient effect object: the engine's devices, the moving lights and the three reactive
// layers, composed into one canvas a frame and projected onto every device. `render_frame` is
// the whole frame; the frame loop on a pool thread only calls it every 33 ms.
#include "canvas.h"
#include "qira_clock.h"

#include "shared/qira_effect_interface.h"

#include <QMutex>
#include <QRect>
#include <QSize>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class qira_engine_c;
class LightContainer;
class click_event_c;
class dpi_event_c;
class dravel_event_c;

class qira_effect_c final : public qira_effect_i {
public:
    static constexpr int frame_period_ms = 33;

    /// Without a clock the engine keeps time by the monotonic clock.
    explicit qira_effect_c(std::unique_ptr<qira_clock_c> clock = nullptr);
    ~qira_effect_c() override;

    /// The library's one instance, made on the first call; the log opens with it.
    static qira_effect_c *shared_instance();
    /// Deletes the library's instance, if any.
    static void release_shared_instance();

    void *query_interface(const iid &asked) override;
    void release() override;
    void init(QString json_path, QList<int> pids) override;
    void UpdatePIDs(QList<int> pids) override;
    void start() override;
    void stop() override;
    void input_event(std::uint8_t kind, int value, std::uint8_t flag, int pid, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue) override;
    void set_light_speed(std::uint8_t speed) override;
    void set_event_intensity(std::uint8_t intensity) override;
    int GetLedData(int pid, char *buffer, int size) override;
    QStringList get_led_layout_text() override;
    QMap<int, QList<QList<bool>>> get_led_grids(QList<int> pids) override;
    QList<int> get_led_enumeration(int pid) override;

    /// One frame: the hue step, the lights' step, the layers' advances, the composition and the
    /// projection onto the devices. Holds the lock.
    void render_frame();

    bool layer_on(int kind) const { return kind >= 0 && kind < layer_count && m_layer_flags[kind]; }
    void set_layer(int kind, bool on);
    bool loop_running();

    QRect lit_rect() const { return m_lit_rect; }
    QSize area_size() const { return m_area_size; }
    QSize canvas_size() const { return m_canvas_size; }
    float event_intensity() const { return m_event_intensity; }
    float light_speed() const { return m_light_speed; }
    QString json_path() const { return m_json_path; }
    const qira_clock_c &clock() const { return *m_clock; }
    qira_engine_c *engine() const { return m_engine.get(); }
    LightContainer *lights() const { return m_lights.get(); }
    click_event_c *click_layer() const { return m_click.get(); }
    dpi_event_c *dpi_layer() const { return m_dpi.get(); }
    dravel_event_c *dravel_layer() const { return m_dravel.get(); }
    qira_canvas canvas() const;
    QRecursiveMutex *lock() { return &m_lock; }

private:
    static constexpr int layer_count = 10;

    void run_loop();
    void compose();

    std::unique_ptr<qira_clock_c> m_clock;
    float m_speed_multiplier = 1.0f;
    std::atomic<float> m_light_speed{0.66f};
    float m_event_intensity = 0.5f;
    std::unique_ptr<qira_engine_c> m_engine;
    std::unique_ptr<LightContainer> m_lights;
    QString m_json_path;
    QList<int> m_pids;
    qira_canvas m_canvas;
    std::array<std::atomic<bool>, layer_count> m_layer_flags{};
    QRect m_lit_rect;
    QSize m_area_size;
    QSize m_canvas_size{canvas_columns, canvas_rows};
    mutable QRecursiveMutex m_lock;
    std::unique_ptr<click_event_c> m_click;
    std::unique_ptr<dpi_event_c> m_dpi;
    std::unique_ptr<dravel_event_c> m_dravel;
    int m_frame_counter = 0;

    // The frame loop's life: running from `start` until the loop has ended; `stop` asks it to end
    // and waits for that.
    std::mutex m_loop_mutex;
    std::condition_variable m_loop_changed;
    bool m_loop_running = false;
    bool m_stop_request = false;
};
