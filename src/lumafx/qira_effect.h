#pragma once
// Effect 9: the ambient engine's light on the devices. One instance per process: it loads the
// engine library, tells the engine which devices take part, hands it the clicks, the wheel and
// the modules' triggers, fetches each device's LED colours and posts them as zone frames.
#include "lumafx/frame_loop.h"
#include "shared/lumafx_interfaces.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <atomic>

class QLibrary;
class qira_effect_i;

class qira_effect_c final : public QObject, public lumafx_i, public frame_client_i {
public:
    static constexpr int input_event_type = 1000;
    static constexpr int period_ms = 30;
    static constexpr int input_period_ms = 10;
    static constexpr int first_frame_ms = 100;

    /// The instance, made (and the engine loaded) on the first call.
    static qira_effect_c *instance();
    static qira_effect_c *existing();
    static void sync_brightness();
    static void interrupt_instance();
    static void destroy_instance();

    /// An engine given by the caller instead of the library (tests); not owned.
    explicit qira_effect_c(qira_effect_i *engine);
    ~qira_effect_c() override;

    void *query_interface(const iid &asked) override;
    /// The instance stays: a later start reuses it and its engine.
    void release() override {}
    void init(lumafx_mgr_i *manager, u32 mode, u32 zone) override;
    u32 mode() override;
    u32 zone() override;
    u32 effect() override { return effect_id::qira; }
    void add_device(light_module_i *device) override;
    void remove_device(light_module_i *device) override;
    QList<light_module_i *> devices() override;
    void start() override;
    void request_stop() override;
    void wait() override;
    void refresh() override;
    u32 frame_interval() override { return 50; }
    void trigger(light_module_i *device, int kind, const QColor *colour, int value, int param) override;

    /// The mode and zone that the device's entry is for; false when the device is not listed.
    bool device_zone(light_module_i *device, u32 &mode, u32 &zone);
    bool running() { return frame_loop_c::instance().contains(this); }

    int run_frame() override;

    /// The engine input kind of a trigger kind.
    static int input_kind(int trigger_kind);

protected:
    void customEvent(QEvent *event) override;

private:
    qira_effect_c();
    struct device_entry {
        led_matrix matrix;
        int event_type = -1;
        int product_id = 0;
        int led_count = 0;
        QObject *target = nullptr;
        u32 mode = 0;
        u32 zone = 0;
    };
    struct input_entry {
        int kind;
        QColor colour;
        int value;
        int product_id;
        int param;
    };

    device_entry make_entry(light_module_i *device, u32 mode, u32 zone) const;
    QList<int> product_ids(const QMap<light_module_i *, device_entry> &entries) const;
    void load_engine();
    void update_devices();
    void render();
    void post();
    void stop_engine();

    QRecursiveMutex m_lock;
    lumafx_mgr_i *m_manager = nullptr;
    QLibrary *m_library = nullptr;
    qira_effect_i *m_engine = nullptr;
    bool m_engine_initialised = false;
    bool m_engine_running = false;
    std::atomic<bool> m_stop_requested{false};
    QList<light_module_i *> m_devices;
    bool m_devices_changed = false;
    bool m_input_pending = false;
    bool m_brightness_changed = false;
    int m_mode = -1;
    int m_zone = 0;
    int m_brightness = 255;
    QList<input_entry> m_inputs;
    QMap<light_module_i *, device_entry> m_active, m_pending;
    char m_buffer[1024];
};
