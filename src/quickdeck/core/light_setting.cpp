#include "quickdeck/core/light_setting.h"

#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_file.h"

namespace {

const QString key_effect = QStringLiteral("Effect");
const QString key_speed = QStringLiteral("Speed");
const QString key_brightness = QStringLiteral("Brightness");
const QString key_color = QStringLiteral("Color");
const QString key_led2 = QStringLiteral("LED2");
QByteArray usage_record(const QString &target, const QString &action, const QString &property, const QString &old_value,
                        const QString &new_value)
{
    return make_payload(QStringLiteral("Quickdecks_Manager"), QStringLiteral("click"), target, action, property,
                        QStringLiteral("All"), QString(), old_value, new_value);
}

} // namespace

bool light_setting::load(const QString &path, const QString &group, unsigned keys, int missing_effect)
{
    settings_file file(path);
    if (!file.has_group(group))
        return false;
    if (keys & effect_key)
        effect = file.value(group, key_effect, missing_effect).toInt();
    if (keys & speed_key)
        speed = file.value(group, key_speed, 0).toInt();
    if (keys & brightness_key)
        brightness = file.value(group, key_brightness, 0).toInt();
    if (keys & color_key)
        color = stored_color(file, group, key_color);
    if (keys & led2_key)
        display_option = file.value(group, key_led2, 0).toInt();
    return true;
}

void light_setting::save(const QString &path, const QString &group, unsigned keys) const
{
    settings_file file(path);
    if (keys & effect_key)
        file.set_value(group, key_effect, effect);
    if (keys & speed_key)
        file.set_value(group, key_speed, speed);
    if (keys & brightness_key)
        file.set_value(group, key_brightness, brightness);
    if (keys & color_key)
        file.set_value(group, key_color, color);
    if (keys & led2_key)
        file.set_value(group, key_led2, display_option);
    file.sync();
}

QColor stored_color(const settings_file &file, const QString &group, const QString &key)
{
    // A text that converts to no colour, so that a group without the key is noticed.
    const QVariant stored = file.value(group, key, QStringLiteral("000000"));
    if (stored.metaType().id() == QMetaType::QColor)
        return stored.value<QColor>();
    return QColor::fromString(stored.toString());
}

QString effect_usage_name(int effect)
{
    switch (effect) {
    case 1:
        return QStringLiteral("FULLYL LIT");
    case 2:
        return QStringLiteral("BLINK");
    case 3:
        return QStringLiteral("BREATHE");
    default:
        return {};
    }
}

void post_usage_event(const QString &target, const QString &property, const QString &old_value,
                      const QString &new_value)
{
    post_message(MSG_USAGE_EVENT,
                 usage_record(target, QStringLiteral("Adjust_Settings_Light_Effect"), property, old_value, new_value));
}

void post_feature_usage_event(const QString &target, const QString &old_value, const QString &new_value)
{
    post_message(MSG_USAGE_EVENT, usage_record(target, QStringLiteral("Enable_Feature"), {}, old_value, new_value));
}

void post_range_usage_event(const QString &target, const QString &old_value, const QString &new_value)
{
    post_message(MSG_USAGE_EVENT,
                 usage_record(target, QStringLiteral("Adjust_Settings_Range"), {}, old_value, new_value));
}
