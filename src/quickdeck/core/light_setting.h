#pragma once
// The light of a key with one state: effect, speed, brightness, colour and the second LED's
// option, kept in one group of the plug-in's settings file; and the usage records that report
// a user's change.
#include <QColor>
#include <QString>

class settings_file;

struct light_setting {
    /// The keys of the group that a function keeps.
    enum key : unsigned {
        effect_key = 1,
        speed_key = 2,
        brightness_key = 4,
        color_key = 8,
        led2_key = 16,
        all_keys = 31,
    };

    int effect = 1;
    int speed = 5;
    int brightness = 255;
    QColor color;
    int display_option = 0;

    /// Reads the group's keys; a key that is missing reads as 0 (`missing_effect` for "Effect")
    /// and a missing colour as invalid. False, and nothing changed, when the group is absent.
    bool load(const QString &path, const QString &group, unsigned keys, int missing_effect = 0);
    void save(const QString &path, const QString &group, unsigned keys) const;

    friend bool operator==(const light_setting &, const light_setting &) = default;
};

/// A colour kept in a group: a stored colour, or one converted from the stored text; no colour
/// when the key is missing.
QColor stored_color(const settings_file &file, const QString &group, const QString &key);

/// The name of an effect type in usage records.
QString effect_usage_name(int effect);

/// A change of a key's light setting: message 91 with the nine texts of a usage record.
void post_usage_event(const QString &target, const QString &property, const QString &old_value,
                      const QString &new_value);
/// A feature switched on or off.
void post_feature_usage_event(const QString &target, const QString &old_value, const QString &new_value);
/// A threshold or range moved.
void post_range_usage_event(const QString &target, const QString &old_value, const QString &new_value);
