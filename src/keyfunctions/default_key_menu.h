#pragma once
// The menu tree of assignable functions that every device page shares, and the builders that
// device modules and the macro library use to add to it.
#include "shared/key_menu_interfaces.h"

#include <QList>

class key_menu_item_c;

/// Adds an item made from the catalogue row of the id, translated by the row's text id.
key_menu_item_i *add_key_menu_item(key_menu_i *category, key_function_id function, QByteArray data, bool category_mark);

/// Adds a category, translated by the catalogue text id of its id.
key_menu_i *add_key_menu_category(key_menu_i *parent, QString name, QString icon, bool category_mark,
                                  key_function_id function);

/// The plain creators: nothing is made without a parent.
key_menu_item_c *create_key_menu_item(key_menu_i *parent, QString name, key_function_id function, QString icon,
                                      QByteArray data, bool category_mark);
key_menu_i *create_key_menu_category(key_menu_i *parent, QString name, QString icon, bool category_mark,
                                     key_function_id function);

/// A macro as the menus show it.
struct macro_menu_entry {
    QString name;
    u32 macro_id = 0;
};

/// A group of the macro library with its macros, in the library's order.
struct macro_menu_group {
    QString name;
    QList<macro_menu_entry> macros;
};

/// Adds one category for each macro group, and in it one item for each macro.
void append_macro_menu_items(key_menu_i *macros, const QList<macro_menu_group> &groups);

/// Builds the whole default tree, its macro category from the groups given; the caller owns the
/// root. The catalogue must be filled first.
key_menu_i *build_default_key_menu(const QList<macro_menu_group> &macro_groups = {});

/// The data of a macro item: the macro's id as one data-stream qint32.
QByteArray macro_item_data(u32 macro_id);
