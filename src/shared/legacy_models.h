#pragma once
// Devices that only the maker's previous product generation serves, by vendor id << 16 |
// product id.
#include <QString>

/// The model's name; empty for a device that this suite serves or doesn't know.
QString legacy_model_name(quint32 key);
