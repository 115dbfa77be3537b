#pragma once
// The lists that an import of macros builds from a file: groups matched by exact name, and the
// name under which a kept copy of a macro is added beside the library's own.
#include "shared/macro_interfaces.h"

#include <functional>

/// Appends the record to the entry of exactly that group name, or a new entry at the end.
void add_to_group_list(macro_group_list &list, const QString &group, const macro_record &record);

/// Whether the list holds a macro of exactly that name under exactly that group.
bool group_list_has_macro(const macro_group_list &list, const QString &group, const QString &name);

/// The first of name_2, name_3 ... that `taken` refuses. A long name is shortened first: by the
/// suite's rule of 78 characters, then further, character by character, until the suffix fits in
/// the record's 79 bytes, so that the stored name is the one that was checked.
QString unique_macro_name(const QString &name, const std::function<bool(const QString &)> &taken);
