#include "lumafx/ripple_effect.h"

#include "lumafx/press_event.h"

#include <cmath>
#include <numbers>

void ripple_effect_c::trigger(light_module_i *device, int kind, const QColor *, int value, int param)
{
    if (!device || kind != TRIGGER_MOUSE_BUTTON)
        return;
    // A held button starts one ripple, not one for each repeat.
    const auto found = m_pressed.find(param);
    if (found != m_pressed.end() && *found == (value != 0))
        return;
    m_pressed[param] = value != 0;
    if (value != 0)
        post_press(this, device->device_id(), param, value);
}

u32 ripple_effect_c::frame_interval()
{
    QMutexLocker lock(&m_lock);
    // Fast speeds would give no pause at all: at least a millisecond.
    return u32(std::max(int((11 - m_speed) / 11.0 * 50 + 50), 1));
}

void ripple_effect_c::customEvent(QEvent *event)
{
    QMutexLocker lock(&m_lock);
    led_press press;
    int p = -1;
    if (!take_press(event, press, p))
        return;
    m_pending_ripples.append({(p >> 8) & 255, p & 255, 1});
    m_new_input = true;
}

void ripple_effect_c::compute_frame()
{
    if (m_new_input) {
        m_active_ripples.append(m_pending_ripples);
        m_pending_ripples.clear();
        m_new_input = false;
    }
    clear_output_alpha();
    const int width = column_count(), height = row_count();
    for (const ripple &r : std::as_const(m_active_ripples)) {
        if (r.radius > width && r.radius > height)
            continue;
        for (int a = 0; a <= 360; ++a) {
            const double angle = a * std::numbers::pi / 180.0;
            for (int m = 0; m < m_ring_width; ++m) {
                const auto x = u8(int((r.radius + m) * std::cos(angle) + r.column));
                if (x > width - 1)
                    continue;
                const auto y = u8(int((r.radius + m) * std::sin(angle) + r.row));
                if (y <= height - 1)
                    m_cells.append(QPoint(x, y));
            }
        }
    }
    for (const QPoint &cell : std::as_const(m_cells))
        if (cell.y() < m_output[cell.x()].size())
            set_out_alpha(cell.x(), cell.y(), int(base_alpha(cell.x(), cell.y()) / 255.0 * m_brightness));
    m_active_ripples.removeIf([&](const ripple &r) { return r.radius > width && r.radius > height; });
    m_cells.clear();
    for (ripple &r : m_active_ripples)
        ++r.radius;
}
