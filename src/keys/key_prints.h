#pragma once
// Key-cap pictures for keys whose legend is no plain character, by keyboard layout.
#include <QMap>
#include <QString>

/// Key code (HID keyboard usage; 0xF0 to 0xF2 the left, right and middle mouse button) to the
/// resource path of its picture, for the layout that a language index implies. Built once.
const QMap<quint8, QString> &key_print_map(quint16 language_index);
