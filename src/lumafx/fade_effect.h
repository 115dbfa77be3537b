#pragma once
#include "lumafx/effect_base.h"

/// A pressed LED lights up and fades after the release.
class fade_effect_c : public effect_base_c {
public:
    fade_effect_c() : effect_base_c(effect_id::fade, true) {}
    void trigger(light_module_i *device, int kind, const QColor *colour, int value, int param) override;
    void apply_settings() override;

protected:
    void customEvent(QEvent *event) override;
    void compute_frame() override;

private:
    struct fade_state {
        u16 device_id = 0;
        bool pressed = false;
        int led_id = -1;
        int level = 0;
    };

    bool m_new_input = false;
    float m_decrement = 25.5f;
    QMap<int, fade_state> m_pending_fades, m_active_fades;
};
