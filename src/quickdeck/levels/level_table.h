#pragma once
// The levels of a key that shows a measure: for each level an on/off switch, the level's bound
// and its light, with the level rule and the group that keeps them in the plug-in's settings file.
#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class settings_file;

struct level_look {
    bool enabled = true;
    int threshold = 0;
    int effect = 1;
    int speed = 5;
    int brightness = 255;
    QColor color;

    friend bool operator==(const level_look &, const level_look &) = default;
};

/// The keys of a level's values in a settings group, before the level's index; levels without
/// bounds have no threshold key.
struct level_keys {
    QString enabled, threshold, effect, speed, brightness, color;
    /// Whether the keys end in the level's index; a table of one level may go without.
    bool indexed = true;
    /// What a missing on/off switch reads as.
    bool missing_enabled = false;
};

/// "Usage%1", "Threshold%1", "Effect%1", "Speed%1", "Brightness%1", "Color%1".
const level_keys &plain_level_keys();

struct level_table {
    /// How a level's threshold bounds it from above.
    enum class bound {
        exclusive, ///< a load: level i holds the values below threshold i
        inclusive, ///< a charge: level i holds the values up to threshold i
    };

    QList<level_look> levels;

    /// The level that shows `value`; -1 for none. The top level's stored threshold takes no
    /// part: it reaches to 100. A disabled level gives way to the first enabled one above it;
    /// with exclusive bounds, a value at or above 100 whose top level is disabled takes the first
    /// enabled one below it, and level 0 when none is.
    int current_level(int value, bound kind) const;
    /// Stores a value of a level: the level's look before, or none when there is no such level or
    /// the value is unchanged.
    template <class T>
    std::optional<level_look> set(int level, T level_look::*member, const T &value)
    {
        if (level < 0 || level >= levels.size() || levels[level].*member == value)
            return std::nullopt;
        const level_look old = levels[level];
        levels[level].*member = value;
        return old;
    }
    /// Whether `level` is an enabled level.
    bool shows(int level) const { return level >= 0 && level < levels.size() && levels[level].enabled; }

    /// Reads each level's keys from `group`, which the caller found in the file; a key that is
    /// missing reads as 0 (no colour; the switch as the keys say).
    void load(const settings_file &file, const QString &group, const level_keys &keys = plain_level_keys());
    /// Writes each level's keys into `group`; the caller syncs the file.
    void save(settings_file &file, const QString &group, const level_keys &keys = plain_level_keys()) const;

    friend bool operator==(const level_table &, const level_table &) = default;
};

/// Posts the usage record of the value in which two looks of a level differ, with `target` as its
/// target: a switch, a bound or a part of the light.
void post_look_change(const QString &target, const level_look &old, const level_look &now);
