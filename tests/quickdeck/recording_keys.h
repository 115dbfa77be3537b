#pragma once
// A device module's key listener of the tests' own.
#include "shared/quickdeck_interfaces.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>

/// A device module's key listener that records what it hears.
class recording_keys final : public quickdeck_key_listener_i {
public:
    void on_action(int function_id, int value) override { actions.append({function_id, value}); }
    void on_led_color(int function_id, QColor color) override { colors[function_id].append(color); }
    void on_color_setting(int function_id, QColor color) override { color_settings.append({function_id, color}); }
    void on_display_option(int function_id, int option) override { options.append({function_id, option}); }

    QColor last_color(int function_id) const
    {
        return colors.value(function_id).isEmpty() ? QColor() : colors.value(function_id).last();
    }

    QList<QPair<int, int>> actions;
    QMap<int, QList<QColor>> colors;
    QList<QPair<int, QColor>> color_settings;
    QList<QPair<int, int>> options;
};
