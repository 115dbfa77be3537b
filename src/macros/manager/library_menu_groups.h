#pragma once
// The macro library as the shared key-function tree's MACROS category takes it.
#include "keyfunctions/default_key_menu.h"

class macro_mgr_i;

/// The macro plug-in's library (plug-in 2) through the plug-in manager, looked up afresh at each
/// call; null when a link is missing.
macro_mgr_i *find_macro_mgr();

/// The groups and macros of the macro plug-in (plug-in 2), reached through the plug-in manager;
/// none when a link is missing.
QList<macro_menu_group> plugin_macro_menu_groups();
