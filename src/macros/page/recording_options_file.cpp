#include "macros/page/recording_options_file.h"

#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QVariantList>

namespace {

const QString group_name = QStringLiteral("GeneralSettings");
constexpr int default_delay_ms = 10;

/// Qt's INI form of a list comes back as a list, as one value or as a plain text of numbers.
QList<u8> read_usages(const QVariant &value)
{
    QList<u8> usages;
    auto add = [&](const QVariant &element) {
        bool numeric = false;
        const uint number = element.toString().trimmed().toUInt(&numeric);
        if (numeric)
            usages.append(u8(number & 0xFF));
    };
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        for (const QVariant &element : value.toList())
            add(element);
    } else if (value.typeId() == QMetaType::QString) {
        for (const QString &part : value.toString().split(u',', Qt::SkipEmptyParts))
            add(part);
    } else if (value.isValid()) {
        add(value);
    }
    return usages;
}

} // namespace

QString recording_options_path()
{
    return find_file(setting_dir(), QStringLiteral("MacroSettings.ini"));
}

std::optional<recording_options_file> read_recording_options(const QString &path)
{
    const settings_file settings(path);
    if (!settings.exists())
        return std::nullopt;
    auto value = [&](const QString &key, const QVariant &fallback = false) {
        return settings.value(group_name, key, fallback);
    };
    recording_options_file options;
    options.keyboard_events = value(QStringLiteral("KeyboardEvents")).toBool();
    options.mouse_clicks = value(QStringLiteral("MouseClicks")).toBool();
    options.wheel_scroll = value(QStringLiteral("MouseWheelScroll")).toBool();
    options.record_delays = value(QStringLiteral("DelaysEnable")).toBool();
    options.shortcut_enabled = value(QStringLiteral("ShortcutEnable")).toBool();
    options.shortcut = read_usages(value(QStringLiteral("Shortcut"), {}));
    options.custom_delays = value(QStringLiteral("CustomDelay")).toBool();
    options.fixed_delays = value(QStringLiteral("FixedDelay")).toBool();
    bool numeric = false;
    const int delay = value(QStringLiteral("DelayTime"), default_delay_ms).toInt(&numeric);
    options.delay_ms = numeric ? delay : default_delay_ms;
    return options;
}

bool write_recording_options(const QString &path, const recording_options_file &options)
{
    settings_file settings(path);
    auto set = [&](const QString &key, const QVariant &value) { settings.set_value(group_name, key, value); };
    set(QStringLiteral("KeyboardEvents"), options.keyboard_events);
    set(QStringLiteral("MouseClicks"), options.mouse_clicks);
    set(QStringLiteral("MouseWheelScroll"), options.wheel_scroll);
    set(QStringLiteral("DelaysEnable"), options.record_delays);
    set(QStringLiteral("ShortcutEnable"), options.shortcut_enabled);
    QVariantList keys;
    for (u8 usage : options.shortcut)
        keys.append(int(usage));
    set(QStringLiteral("Shortcut"), keys);
    set(QStringLiteral("CustomDelay"), options.custom_delays);
    set(QStringLiteral("FixedDelay"), options.fixed_delays);
    set(QStringLiteral("DelayTime"), options.delay_ms);
    return settings.sync();
}
