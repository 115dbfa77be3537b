#pragma once
// The Quickdeck keys of a simulated device: bound to the plug-in's key functions, they report
// presses and the device's profile, and send each key's colour to the device.
#include "shared/quickdeck_interfaces.h"

#include <QHash>
#include <QList>
#include <functional>

class sample_quickdeck_keys_c final : public quickdeck_key_listener_i {
public:
    /// Writes one key's colour: key index, red, green, blue.
    using color_writer = std::function<void(int key, const QColor &color)>;

    /// `functions`: the function id of each key, by key index.
    sample_quickdeck_keys_c(QList<int> functions, color_writer write);
    ~sample_quickdeck_keys_c() override;

    /// The Quickdeck keys of a device type; none for a type without them.
    static QList<int> keys_of(u16 type);

    /// Binds the keys when the plug-in is there, and reports the device's profile.
    void bind(int current_profile);
    void unbind();
    bool bound() const { return m_bound; }
    /// A press of the key with that index.
    void press(int key);
    /// The device's profile is now `index` (0..4).
    void profile_changed(int index);

    void on_action(int, int) override {}
    void on_led_color(int function_id, QColor color) override;
    void on_color_setting(int, QColor) override {}
    void on_display_option(int, int) override {}

private:
    /// Whether the key of that function shows its colour now.
    bool shows(int function_id);
    /// Writes the key's colour unless the device shows it already.
    void show(int key, const QColor &color);

    const QList<int> m_functions;
    const color_writer m_write;
    int m_profile = 0;
    bool m_bound = false;
    QHash<int, QColor> m_shown; ///< key index to the colour last written since binding
};
