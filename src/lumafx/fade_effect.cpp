#include "lumafx/fade_effect.h"

#include "lumafx/press_event.h"

void fade_effect_c::trigger(light_module_i *device, int kind, const QColor *, int value, int param)
{
    if (device && kind == TRIGGER_MOUSE_BUTTON)
        post_press(this, device->device_id(), param, value);
}

void fade_effect_c::apply_settings()
{
    QMutexLocker lock(&m_lock);
    effect_base_c::apply_settings();
    m_decrement = float(m_speed * 4 + 4) * float(m_brightness) / 255.0f;
}

void fade_effect_c::customEvent(QEvent *event)
{
    QMutexLocker lock(&m_lock);
    led_press press;
    int p = -1;
    if (!take_press(event, press, p))
        return;
    fade_state &s = m_pending_fades[p];
    if (s.led_id != press.led_id || s.pressed != press.pressed) {
        s = {press.device_id, press.pressed, press.led_id, m_brightness};
        m_new_input = true;
    }
}

void fade_effect_c::compute_frame()
{
    if (m_new_input) {
        for (auto it = m_pending_fades.cbegin(); it != m_pending_fades.cend(); ++it) {
            fade_state &a = m_active_fades[it.key()];
            if (a.pressed != it->pressed)
                a = *it;
        }
        m_pending_fades.clear();
        m_new_input = false;
    }
    for (int i = 0; i < column_count(); ++i) {
        for (int j = 0; j < m_base[i].size(); ++j) {
            if (!m_mask[i][j])
                continue;
            fade_state &s = m_active_fades[i << 8 | j];
            if (s.level <= 0) {
                s.level = 0;
                set_out_alpha(i, j, 0);
                continue;
            }
            set_out_alpha(i, j, int(base_alpha(i, j) / 255.0 * s.level));
            if (!s.pressed)
                s.level = int(float(s.level) - m_decrement);
        }
    }
}
