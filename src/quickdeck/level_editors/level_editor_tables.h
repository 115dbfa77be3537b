#pragma once
// The tables of the five level editors.
#include "quickdeck/level_editors/level_editor_table.h"

namespace level_tables {
extern const level_editor_table battery, load, gpu, call, message;
}
