#include "quickdeck/levels/level_table.h"

#include "quickdeck/core/light_setting.h"
#include "shared/settings_file.h"

namespace {
constexpr int top_bound = 100;
} // namespace

const level_keys &plain_level_keys()
{
    static const level_keys keys{QStringLiteral("Usage"), QStringLiteral("Threshold"),  QStringLiteral("Effect"),
                                 QStringLiteral("Speed"), QStringLiteral("Brightness"), QStringLiteral("Color")};
    return keys;
}

int level_table::current_level(int value, bound kind) const
{
    const int count = int(levels.size());
    if (count == 0)
        return -1;
    auto bound_of = [&](int i) { return i == count - 1 ? top_bound : levels[i].threshold; };
    auto inside = [&](int i) { return kind == bound::exclusive ? value < bound_of(i) : value <= bound_of(i); };

    int level = 0;
    while (level < count && !inside(level))
        ++level;
    if (level == count) {
        if (kind == bound::inclusive)
            return -1;
        level = count - 1;
    }
    if (levels[level].enabled)
        return level;
    if (inside(level)) {
        for (int up = level + 1; up < count; ++up)
            if (levels[up].enabled)
                return up;
        return -1;
    }
    // At or above the top level's bound, with the top level off.
    for (int down = level - 1; down >= 0; --down)
        if (levels[down].enabled)
            return down;
    return 0;
}

void level_table::load(const settings_file &file, const QString &group, const level_keys &keys)
{
    for (int i = 0; i < levels.size(); ++i) {
        const QString n = keys.indexed ? QString::number(i) : QString();
        level_look &l = levels[i];
        l.enabled = file.value(group, keys.enabled + n, keys.missing_enabled).toBool();
        if (!keys.threshold.isEmpty())
            l.threshold = file.value(group, keys.threshold + n, 0).toInt();
        l.effect = file.value(group, keys.effect + n, 0).toInt();
        l.speed = file.value(group, keys.speed + n, 0).toInt();
        l.brightness = file.value(group, keys.brightness + n, 0).toInt();
        l.color = stored_color(file, group, keys.color + n);
    }
}

void level_table::save(settings_file &file, const QString &group, const level_keys &keys) const
{
    for (int i = 0; i < levels.size(); ++i) {
        const QString n = keys.indexed ? QString::number(i) : QString();
        const level_look &l = levels[i];
        file.set_value(group, keys.enabled + n, l.enabled);
        if (!keys.threshold.isEmpty())
            file.set_value(group, keys.threshold + n, l.threshold);
        file.set_value(group, keys.effect + n, l.effect);
        file.set_value(group, keys.speed + n, l.speed);
        file.set_value(group, keys.brightness + n, l.brightness);
        file.set_value(group, keys.color + n, l.color);
    }
}

void post_look_change(const QString &target, const level_look &old, const level_look &now)
{
    auto on_off = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    if (old.enabled != now.enabled)
        post_feature_usage_event(target, on_off(old.enabled), on_off(now.enabled));
    else if (old.threshold != now.threshold)
        post_range_usage_event(target, QString::number(old.threshold), QString::number(now.threshold));
    else if (old.effect != now.effect)
        post_usage_event(target, QStringLiteral("Light_Effect_Effect"), effect_usage_name(old.effect),
                         effect_usage_name(now.effect));
    else if (old.speed != now.speed)
        post_usage_event(target, QStringLiteral("Light_Effect_Speed"), QString::number(old.speed),
                         QString::number(now.speed));
    else if (old.brightness != now.brightness)
        post_usage_event(target, QStringLiteral("Light_Effect_Brightness"), QString::number(old.brightness),
                         QString::number(now.brightness));
    else if (old.color != now.color)
        post_usage_event(target, QStringLiteral("Light_Effect_Color"), old.color.name(), now.color.name());
}
