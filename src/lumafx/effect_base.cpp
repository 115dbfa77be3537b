#include "lumafx/effect_base.h"

#include "lumafx/press_event.h"
#include "shared/custom_event.h"

#include <QCoreApplication>

effect_base_c::effect_base_c(u32 effect, bool threaded) : m_id(int(effect)), m_threaded(threaded) {}

effect_base_c::~effect_base_c()
{
    if (m_threaded)
        frame_loop_c::instance().remove(this);
}

void *effect_base_c::query_interface(const iid &asked)
{
    return answer_query<lumafx_i>(this, asked);
}

void effect_base_c::init(lumafx_mgr_i *manager, u32 mode, u32 zone)
{
    QMutexLocker lock(&m_lock);
    m_manager = manager;
    m_mode = int(mode);
    m_zone = int(zone);
}

u32 effect_base_c::mode()
{
    QMutexLocker lock(&m_lock);
    return u32(m_mode);
}

u32 effect_base_c::zone()
{
    QMutexLocker lock(&m_lock);
    return u32(m_zone);
}

effect_base_c::device_info effect_base_c::read_info(light_module_i *device) const
{
    return {device->canvas_rect(), device->device_id(), device->event_target(), device->event_type()};
}

void effect_base_c::add_device(light_module_i *device)
{
    if (!device)
        return;
    QMutexLocker lock(&m_lock);
    if (!m_devices.contains(device))
        m_devices.append(device);
    m_pending[device] = device->zone_led_matrix(u32(m_mode), u32(m_zone));
    m_pending_info[device] = read_info(device);
    m_pending_speed = device->zone_speed(u32(m_mode), u32(m_zone));
    m_pending_brightness = device->zone_brightness(u32(m_mode), u32(m_zone));
    m_pending_direction = device->zone_direction(u32(m_mode), u32(m_zone));
    m_dirty = true;
}

void effect_base_c::remove_device(light_module_i *device)
{
    QMutexLocker lock(&m_lock);
    m_devices.removeOne(device);
    m_pending.remove(device);
    m_pending_info.remove(device);
    m_active.remove(device);
    m_active_info.remove(device);
    m_dirty = true;
}

QList<light_module_i *> effect_base_c::devices()
{
    QMutexLocker lock(&m_lock);
    return m_devices;
}

void effect_base_c::start()
{
    if (m_threaded)
        frame_loop_c::instance().add(this);
}

void effect_base_c::request_stop()
{
    m_stop_requested = true;
}

void effect_base_c::wait()
{
    if (m_threaded)
        frame_loop_c::instance().remove(this);
}

void effect_base_c::refresh()
{
    QMutexLocker lock(&m_lock);
    if (m_devices.isEmpty())
        return;
    light_module_i *first = m_devices.first();
    m_pending_speed = first->zone_speed(u32(m_mode), u32(m_zone));
    m_pending_brightness = first->zone_brightness(u32(m_mode), u32(m_zone));
    m_pending_direction = first->zone_direction(u32(m_mode), u32(m_zone));
    for (light_module_i *device : std::as_const(m_devices)) {
        m_pending[device] = device->zone_led_matrix(u32(m_mode), u32(m_zone));
        m_pending_info[device] = read_info(device);
    }
    m_dirty = true;
}

void effect_base_c::apply_settings()
{
    QMutexLocker lock(&m_lock);
    m_speed = m_pending_speed;
    m_brightness = std::clamp(m_pending_brightness, 0, 255);
    m_direction = m_pending_direction;
    m_active = m_pending;
    m_active_info = m_pending_info;
    m_brightness_factor = float(m_brightness) / 255.0f;
}

void effect_base_c::rebuild_canvas()
{
    QMutexLocker lock(&m_lock);
    if (!m_dirty || m_pending.isEmpty())
        return;
    apply_settings();
    m_mask.clear();
    QRect canvas;
    for (auto it = m_active_info.cbegin(); it != m_active_info.cend(); ++it)
        canvas = it == m_active_info.cbegin() ? it->rect : canvas.united(it->rect);
    m_canvas_rect = canvas;
    const int width = std::max(canvas.width(), 0), height = std::max(canvas.height(), 0);
    m_base = colour_canvas(width, colour_column(height, QColor(0, 0, 0, 255)));
    m_mask = mask_canvas(width, QList<u8>(height, 0));
    for (auto it = m_active.cbegin(); it != m_active.cend(); ++it) {
        const device_info &info = m_active_info[it.key()];
        const QRect &r = info.rect;
        const int dx = r.x() - canvas.x(), dy = r.y() - canvas.y();
        const led_matrix &matrix = it.value();
        auto &positions = m_led_positions[info.device_id];
        for (int i = 0; i < r.width() && i < matrix.size(); ++i) {
            const led_column &column = matrix[i];
            for (int j = 0; j < r.height() && j < column.size(); ++j) {
                const led_record &record = column[j];
                if (!record.selected()) {
                    positions[record.led_id()] = -1;
                    continue;
                }
                m_base[dx + i][dy + j] = record.colour();
                m_mask[dx + i][dy + j] = 1;
                positions[record.led_id()] = (dx + i) << 8 | (dy + j);
            }
        }
    }
    m_output = m_base;
    m_dirty = false;
    on_rebuilt();
}

void effect_base_c::clear_output_alpha()
{
    for (auto &column : m_output)
        for (QColor &cell : column)
            cell.setAlpha(0);
}

bool effect_base_c::take_press(QEvent *event, led_press &press, int &position) const
{
    const auto read = read_press(event);
    if (!read)
        return false;
    press = *read;
    position = led_position(press.device_id, press.led_id);
    // A press on an LED that the zone doesn't show lights nothing.
    return position >= 0;
}

int effect_base_c::by_speed(int speed, int slow, int middle, int fast, int middle_last)
{
    if (speed >= 1 && speed <= 3)
        return slow;
    return speed >= 4 && speed <= middle_last ? middle : fast;
}

void effect_base_c::step_level(int &level, bool &rising, int step, int limit)
{
    level += rising ? step : -step;
    if (level > limit) {
        level = limit;
        rising = !rising;
    }
    if (level < 0) {
        level = 0;
        rising = !rising;
    }
}

int effect_base_c::led_position(u16 device_id, int led_id) const
{
    const auto device = m_led_positions.find(device_id);
    if (device == m_led_positions.end())
        return -1;
    return device->value(u16(led_id), -1);
}

void effect_base_c::post_frame()
{
    QMutexLocker lock(&m_lock);
    for (auto it = m_active.begin(); it != m_active.end(); ++it) {
        const device_info &info = m_active_info[it.key()];
        const QRect &r = info.rect;
        const int dx = r.x() - m_canvas_rect.x(), dy = r.y() - m_canvas_rect.y();
        led_matrix &matrix = it.value();
        for (int i = 0; i < r.width() && i < matrix.size(); ++i) {
            led_column &column = matrix[i];
            const int x = dx + i;
            if (x < 0 || x >= m_output.size())
                continue;
            for (int j = 0; j < r.height() && j < column.size(); ++j) {
                const int y = dy + j;
                if (!column[j].selected() || y < 0 || y >= m_output[x].size())
                    continue;
                const QColor &colour = m_output[x][y];
                column[j].set_colour(colour);
                column[j].set_alpha(u8(colour.alpha()));
            }
        }
        if (info.target)
            post_custom_event_bytes(info.target, info.event_type, encode_zone_frame(m_zone, matrix));
    }
}

int effect_base_c::run_frame()
{
    if (m_stop_requested)
        return -1;
    rebuild_canvas();
    QMutexLocker lock(&m_lock);
    // A zone without LEDs, or an effect without devices, has nothing to show.
    if (!canvas_empty() && !m_active.isEmpty()) {
        compute_frame();
        post_frame();
    }
    return int(frame_interval());
}

colour_canvas effect_base_c::output_canvas() const
{
    QMutexLocker lock(&m_lock);
    return m_output;
}

QMap<u16, QMap<u16, int>> effect_base_c::led_positions() const
{
    QMutexLocker lock(&m_lock);
    return m_led_positions;
}
