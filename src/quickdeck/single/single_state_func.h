#pragma once
// A key function with one light setting that the common light editor edits: the setters with
// their usage records, loading and saving the setting's group, and the reset. The classes
// derived from it add what their key follows.
#include "quickdeck/core/light_setting.h"
#include "quickdeck/core/quickdeck_func_base.h"

class single_state_func_c : public quickdeck_func_base_c, public quickdeck_common_fm_owner_i {
public:
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void load_settings(QString path) override;
    void save_settings(QString path) override;
    void reset() override;
    int effect() override { return m_light.effect; }
    int speed() override { return m_light.speed; }
    int brightness() override { return m_light.brightness; }
    QColor color() override { return m_light.color; }
    int display_option() override { return m_light.display_option; }

    // quickdeck_common_fm_owner_i
    void set_effect(int effect) override;
    void set_speed(int speed) override;
    void set_brightness(int brightness) override;
    void set_color(QColor color) override;
    void set_display_option(int option) override;

    const light_setting &light() const { return m_light; }

protected:
    enum class field { effect, speed, brightness, color, display_option };

    /// `keys`: what the group holds; `missing_effect`: "Effect" when the group lacks it;
    /// `red_fallback`: an invalid colour after loading becomes red.
    single_state_func_c(const light_setting &defaults, unsigned keys, int missing_effect, bool red_fallback);
    ~single_state_func_c() override;

    virtual QString group() = 0;
    /// The target of the function's usage records.
    virtual QString usage_target() = 0;
    /// Whether the user may change the field.
    virtual bool editable(field) { return true; }
    /// Before the field's new value is stored: the key leaves the thread of its old effect.
    virtual void before_change(field f);
    /// After it is stored: the settings are saved and the key takes the new light.
    virtual void after_change(field f);
    /// After the defaults came back.
    virtual void after_reset();

    void set_defaults(const light_setting &defaults) { m_defaults = defaults; }
    const light_setting &defaults() const { return m_defaults; }

    light_setting m_light;

private:
    template <class T>
    void change(field f, T light_setting::*member, T value, const QString &property, QString (*text)(const T &));

    light_setting m_defaults;
    const unsigned m_keys;
    const int m_missing_effect;
    const bool m_red_fallback;
};
