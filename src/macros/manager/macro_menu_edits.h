#pragma once
// Keeps a key menu in step with the macro library: a group is a category of id
// FUNC_CATEGORY_MACROS named after it, a macro an item of id KEY_FUNCTION_MACRO named after it
// whose data is the macro's id. Names are matched exactly, letter case included, and only below
// the start: the start category itself is never taken for a group, whatever its name.
#include "shared/key_menu_interfaces.h"

/// Appends a macro item to the first group of that name. False when there is none.
bool add_macro_menu_item(key_menu_i *start, QString group, const QString &name, u32 macro_id);

/// The first item of that name in a group of that name; groups that lack it are passed over.
key_menu_item_i *find_macro_menu_item(key_menu_i *start, QString group, QString name);

/// Puts a macro item after the child at `index` of the first group of that name; an index outside
/// the group appends it. False when there is no such group.
bool insert_macro_menu_item(key_menu_i *start, QString group, const QString &name, u32 macro_id, int index);

/// Makes a group category before the first node named `reference` (searched level by level from
/// the start), or at the end of the start when `reference` is empty. Null when the reference is
/// not found; nothing is made then.
key_menu_i *insert_macro_group_menu(key_menu_i *start, const QString &group, const QString &reference,
                                    const QString &icon, bool category_mark, key_function_id category_id);

/// Makes a group category before the first group category among the start's own children, or at
/// the end of the start when it has none: a new group comes first whatever the others are named.
key_menu_i *insert_first_macro_group_menu(key_menu_i *start, const QString &group, const QString &icon,
                                          bool category_mark, key_function_id category_id);

/// Removes (and destroys) the first group of that name.
bool remove_macro_group_menu(key_menu_i *start, QString group);

/// Removes (and destroys) what `find_macro_menu_item` finds.
bool remove_macro_menu_item(key_menu_i *start, QString group, QString name);

/// Renames the first category of that name, whatever its id.
bool rename_macro_group_menu(key_menu_i *start, QString old_name, QString new_name);

/// Renames what `find_macro_menu_item` finds.
bool rename_macro_menu_item(key_menu_i *start, QString group, QString old_name, QString new_name);
