#pragma once
// The display name, text id and icon of every key function, filled once at start-up.
#include "shared/key_menu_interfaces.h"

#include <QString>
#include <optional>

/// Fills the catalogue; filling it again writes the same rows over the same ids. Each library that
/// links this one holds a catalogue of its own, to fill before it builds menu items.
void init_key_function_catalogue();

/// The English display name of an id; empty when the id has no row.
QString key_function_name(key_function_id function);

/// The text id that translates the name; none when the id has no row.
std::optional<qint64> key_function_text_id(key_function_id function);

/// The resource path of the id's icon; empty when it has none.
QString key_function_icon(key_function_id function);

/// The number of ids with a row.
int key_function_row_count();

/// The resource folder of the function icons, with its trailing slash.
QString key_function_icon_folder();
