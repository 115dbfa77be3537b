#pragma once
// Stands in for one device module towards the effects: collects the zone frames of the device's
// effects, merges them into one frame for the whole device and hands that to the module every
// 50 ms. Every `light_module_i` slot is forwarded to the module.
#include "lumafx/frame_loop.h"
#include "shared/lumafx_interfaces.h"

#include <QMap>
#include <QMutex>
#include <QObject>

class light_module_delegate_c final : public QObject, public light_module_i, public frame_client_i {
public:
    static constexpr int zone_frame_event = 1000;
    static constexpr int merge_event = 1001;
    static constexpr int period_ms = 50;

    light_module_delegate_c() = default;
    ~light_module_delegate_c() override;

    /// Keeps the module and takes its layout from it.
    void set_device(light_module_i *device);
    light_module_i *device() const { return m_device; }
    /// Takes the layout of the module's current mode again and merges the stored frames into it.
    void reload();
    /// Forgets the frames of zones that the current mode no longer has.
    void drop_stale_zones();
    /// Starts or stops the posting of device frames.
    void start_posting();
    void stop_posting();
    bool posting();

    /// The device frame as it is posted now.
    led_matrix merged_matrix();

    int run_frame() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    u16 device_id() override;
    u16 product_id() override;
    QObject *event_target() override { return this; }
    int event_type() override { return zone_frame_event; }
    QRect canvas_rect() override;
    QList<u16> linked_device_ids() override;
    void module_op_8() override;
    bool module_op_9() override;
    void module_op_10() override;
    void module_op_11() override;
    u32 current_mode() override;
    zone_light_settings zone_settings(u32 mode, u32 zone) override;
    QList<u32> zone_ids(u32 mode) override;
    u32 zone_effect_id(u32 mode, u32 zone) override;
    int zone_brightness(u32 mode, u32 zone) override;
    int zone_speed(u32 mode, u32 zone) override;
    int zone_direction(u32 mode, u32 zone) override;
    led_matrix zone_led_matrix(u32 mode, u32 zone) override;
    QColor zone_color(u32 mode, u32 zone, int index) override;
    int module_op_21() override;
    void module_op_22() override;
    void module_op_23() override;
    void module_op_24() override;
    void module_op_25() override;
    void module_op_26() override;
    QList<qint32> module_op_27() override;
    int module_op_28() override;
    void module_op_29() override;
    void module_op_30() override;
    void module_op_31(int a, int b, int c, QByteArray &value, u8 flag) override;
    QList<qint32> module_op_32() override;
    QByteArray module_op_33() override;
    void module_op_34(int value, module_record record) override;
    quint64 module_op_35() override;
    int module_op_36() override;
    int module_op_37() override;
    void module_op_38() override;
    lumafx_i *create_module_effect(u32 effect) override;

protected:
    void customEvent(QEvent *event) override;

private:
    void take_layout();
    void merge();

    light_module_i *m_device = nullptr;
    QObject *m_target = nullptr;
    int m_event_type = -1;
    QMap<qint32, led_matrix> m_zone_frames;
    QMutex m_lock; ///< guards m_merged and m_target, which the posting reads on the loop's thread
    led_matrix m_merged;
};
