#pragma once
// Small helpers over the kernel's services; each walks the look-up chain and quietly does nothing
// when a link is missing.
#include "shared/services.h"

#include <QDataStream>
#include <QIODevice>

/// The text of an id in the current language; empty without the translation manager.
QString get_translated_text(u32 text_id);

/// Posts through the message centre; dropped without it.
void post_message(u32 msg_id, QByteArray payload = {});

/// Posts a payload of one data-stream qint16.
void post_message_value(u32 msg_id, qint16 value);

class device_module_i;

/// The module object of a device type; null without the module manager or such a module.
device_module_i *find_module_by_type(u16 type);

/// A switch of the settings window's general page ("AutoSearch", "AutoDownload", "AutoStart",
/// "ShowNotify"); false without the settings manager or a general page that answers the key.
bool get_general_setting_flag(const QString &key);

/// Subscribes an observer to each id; nothing without the message centre.
void subscribe_messages(msg_observer_i *observer, std::initializer_list<u32> ids);

/// Removes an observer from every id.
void unsubscribe_messages(msg_observer_i *observer);

/// Builds a data-stream payload of the given values (default stream version, big-endian).
template <class... T>
QByteArray make_payload(const T &...values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::ReadWrite);
    (stream << ... << values);
    return bytes;
}
