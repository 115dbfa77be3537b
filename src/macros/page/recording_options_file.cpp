#include "macros/page/recording_options_file.h"

#include "shared/paths.h"

#include <QFileInfo>
#include <QSettings>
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
    return setting_dir() + QStringLiteral("MacroSettings.ini");
}

std::optional<recording_options_file> read_recording_options(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group_name);
    recording_options_file options;
    options.keyboard_events = settings.value(QStringLiteral("KeyboardEvents"), false).toBool();
    options.mouse_clicks = settings.value(QStringLiteral("MouseClicks"), false).toBool();
    options.wheel_scroll = settings.value(QStringLiteral("MouseWheelScroll"), false).toBool();
    options.record_delays = settings.value(QStringLiteral("DelaysEnable"), false).toBool();
    options.shortcut_enabled = settings.value(QStringLiteral("ShortcutEnable"), false).toBool();
    options.shortcut = read_usages(settings.value(QStringLiteral("Shortcut")));
    options.custom_delays = settings.value(QStringLiteral("CustomDelay"), false).toBool();
    options.fixed_delays = settings.value(QStringLiteral("FixedDelay"), false).toBool();
    bool numeric = false;
    const int delay = settings.value(QStringLiteral("DelayTime"), default_delay_ms).toInt(&numeric);
    options.delay_ms = numeric ? delay : default_delay_ms;
    settings.endGroup();
    return options;
}

bool write_recording_options(const QString &path, const recording_options_file &options)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(group_name);
    settings.setValue(QStringLiteral("KeyboardEvents"), options.keyboard_events);
    settings.setValue(QStringLiteral("MouseClicks"), options.mouse_clicks);
    settings.setValue(QStringLiteral("MouseWheelScroll"), options.wheel_scroll);
    settings.setValue(QStringLiteral("DelaysEnable"), options.record_delays);
    settings.setValue(QStringLiteral("ShortcutEnable"), options.shortcut_enabled);
    QVariantList keys;
    for (u8 usage : options.shortcut)
        keys.append(int(usage));
    settings.setValue(QStringLiteral("Shortcut"), keys);
    settings.setValue(QStringLiteral("CustomDelay"), options.custom_delays);
    settings.setValue(QStringLiteral("FixedDelay"), options.fixed_delays);
    settings.setValue(QStringLiteral("DelayTime"), options.delay_ms);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}
