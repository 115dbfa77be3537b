#include "lumafx/light_module_delegate.h"

#include "shared/custom_event.h"

#include <cstring>

light_module_delegate_c::~light_module_delegate_c()
{
    stop_posting();
}

void *light_module_delegate_c::query_interface(const iid &asked)
{
    return answer_query<light_module_i>(this, asked);
}

void light_module_delegate_c::set_device(light_module_i *device)
{
    m_device = device;
    take_layout();
}

void light_module_delegate_c::take_layout()
{
    if (!m_device)
        return;
    QObject *target = m_device->event_target();
    const int type = m_device->event_type();
    const u32 mode = m_device->current_mode();
    const QList<u32> zones = m_device->zone_ids(mode);
    led_matrix merged;
    if (!zones.isEmpty())
        merged = m_device->zone_led_matrix(mode, zones.first());
    for (u32 zone : zones) {
        const led_matrix m = m_device->zone_led_matrix(mode, zone);
        for (int i = 0; i < m.size() && i < merged.size(); ++i)
            for (int k = 0; k < m[i].size() && k < merged[i].size(); ++k)
                if (m[i][k].selected())
                    merged[i][k].set_selected(true);
    }
    QMutexLocker lock(&m_lock);
    m_target = target;
    m_event_type = type;
    m_merged = std::move(merged);
}

void light_module_delegate_c::reload()
{
    take_layout();
    merge();
}

void light_module_delegate_c::drop_stale_zones()
{
    if (!m_device)
        return;
    const QList<u32> zones = m_device->zone_ids(m_device->current_mode());
    m_zone_frames.removeIf([&](const auto &entry) { return !zones.contains(u32(entry.key())); });
}

void light_module_delegate_c::start_posting()
{
    auto &loop = frame_loop_c::instance();
    if (!loop.contains(this))
        loop.add(this);
}

void light_module_delegate_c::stop_posting()
{
    frame_loop_c::instance().remove(this);
}

bool light_module_delegate_c::posting()
{
    return frame_loop_c::instance().contains(this);
}

led_matrix light_module_delegate_c::merged_matrix()
{
    QMutexLocker lock(&m_lock);
    return m_merged;
}

int light_module_delegate_c::run_frame()
{
    QMutexLocker lock(&m_lock);
    // Unchanged frames are sent too: a module may rely on the steady beat.
    if (m_target)
        post_custom_event_bytes(m_target, m_event_type, encode_device_frame(m_merged));
    return period_ms;
}

void light_module_delegate_c::customEvent(QEvent *event)
{
    if (int(event->type()) == zone_frame_event) {
        qint32 zone = -1;
        led_matrix frame = decode_zone_frame(static_cast<custom_event_c *>(event)->payload().toByteArray(), zone);
        m_zone_frames[zone] = std::move(frame);
        post_custom_event(this, merge_event);
    } else if (int(event->type()) == merge_event) {
        merge();
    }
}

void light_module_delegate_c::merge()
{
    QMutexLocker lock(&m_lock);
    // Ascending zone order: where zones overlap, the higher zone wins.
    for (const led_matrix &frame : std::as_const(m_zone_frames)) {
        for (int i = 0; i < frame.size() && i < m_merged.size(); ++i) {
            const led_column &column = frame[i];
            led_column &merged = m_merged[i];
            for (int k = 0; k < column.size() && k < merged.size(); ++k)
                if (column[k].selected())
                    merged[k].copy_colour(column[k]);
        }
    }
}

// Forwarding, with the answers of a delegate that has no module.
u16 light_module_delegate_c::device_id()
{
    return m_device ? m_device->device_id() : 1;
}
u16 light_module_delegate_c::product_id()
{
    return m_device ? m_device->product_id() : 0;
}
QRect light_module_delegate_c::canvas_rect()
{
    return m_device ? m_device->canvas_rect() : QRect(0, 0, 10, 10);
}
QList<u16> light_module_delegate_c::linked_device_ids()
{
    return m_device ? m_device->linked_device_ids() : QList<u16>();
}
void light_module_delegate_c::module_op_8()
{
    if (m_device)
        m_device->module_op_8();
}
bool light_module_delegate_c::module_op_9()
{
    return m_device && m_device->module_op_9();
}
void light_module_delegate_c::module_op_10()
{
    if (m_device)
        m_device->module_op_10();
}
void light_module_delegate_c::module_op_11()
{
    if (m_device)
        m_device->module_op_11();
}
u32 light_module_delegate_c::current_mode()
{
    return m_device ? m_device->current_mode() : 0xFFFFFFFF;
}

zone_light_settings light_module_delegate_c::zone_settings(u32 mode, u32 zone)
{
    if (m_device)
        return m_device->zone_settings(mode, zone);
    zone_light_settings record(zone_light_settings_size, 0);
    const qint32 brightness = 255, fallback = 2;
    std::memcpy(record.data() + 12, &brightness, sizeof brightness);
    std::memcpy(record.data() + 16, &fallback, sizeof fallback);
    return record;
}

QList<u32> light_module_delegate_c::zone_ids(u32 mode)
{
    return m_device ? m_device->zone_ids(mode) : QList<u32>();
}
u32 light_module_delegate_c::zone_effect_id(u32 mode, u32 zone)
{
    return m_device ? m_device->zone_effect_id(mode, zone) : 0;
}
int light_module_delegate_c::zone_brightness(u32 mode, u32 zone)
{
    return m_device ? m_device->zone_brightness(mode, zone) : 255;
}
int light_module_delegate_c::zone_speed(u32 mode, u32 zone)
{
    return m_device ? m_device->zone_speed(mode, zone) : 6;
}
int light_module_delegate_c::zone_direction(u32 mode, u32 zone)
{
    return m_device ? m_device->zone_direction(mode, zone) : 2;
}
led_matrix light_module_delegate_c::zone_led_matrix(u32 mode, u32 zone)
{
    return m_device ? m_device->zone_led_matrix(mode, zone) : led_matrix();
}
QColor light_module_delegate_c::zone_color(u32 mode, u32 zone, int index)
{
    return m_device ? m_device->zone_color(mode, zone, index) : QColor(255, 255, 255, 255);
}
int light_module_delegate_c::module_op_21()
{
    return m_device ? m_device->module_op_21() : -1;
}
void light_module_delegate_c::module_op_22()
{
    if (m_device)
        m_device->module_op_22();
}
void light_module_delegate_c::module_op_23()
{
    if (m_device)
        m_device->module_op_23();
}
void light_module_delegate_c::module_op_24()
{
    if (m_device)
        m_device->module_op_24();
}
void light_module_delegate_c::module_op_25()
{
    if (m_device)
        m_device->module_op_25();
}
void light_module_delegate_c::module_op_26()
{
    if (m_device)
        m_device->module_op_26();
}
QList<qint32> light_module_delegate_c::module_op_27()
{
    return m_device ? m_device->module_op_27() : QList<qint32>();
}
int light_module_delegate_c::module_op_28()
{
    return m_device ? m_device->module_op_28() : -1;
}
void light_module_delegate_c::module_op_29()
{
    if (m_device)
        m_device->module_op_29();
}
void light_module_delegate_c::module_op_30()
{
    if (m_device)
        m_device->module_op_30();
}
void light_module_delegate_c::module_op_31(int a, int b, int c, QByteArray &value, u8 flag)
{
    if (m_device)
        m_device->module_op_31(a, b, c, value, flag);
}
QList<qint32> light_module_delegate_c::module_op_32()
{
    return m_device ? m_device->module_op_32() : QList<qint32>();
}
QByteArray light_module_delegate_c::module_op_33()
{
    return m_device ? m_device->module_op_33() : QByteArray(28, 0);
}
void light_module_delegate_c::module_op_34(int value, module_record record)
{
    if (m_device)
        m_device->module_op_34(value, std::move(record));
}
quint64 light_module_delegate_c::module_op_35()
{
    return m_device ? m_device->module_op_35() : 0;
}
int light_module_delegate_c::module_op_36()
{
    return m_device ? m_device->module_op_36() : -1;
}
int light_module_delegate_c::module_op_37()
{
    return m_device ? m_device->module_op_37() : -1;
}
void light_module_delegate_c::module_op_38()
{
    if (m_device)
        m_device->module_op_38();
}
lumafx_i *light_module_delegate_c::create_module_effect(u32 effect)
{
    return m_device ? m_device->create_module_effect(effect) : nullptr;
}
