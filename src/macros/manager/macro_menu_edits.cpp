#include "macros/manager/macro_menu_edits.h"

#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_menu.h"

#include <functional>

namespace {

key_menu_item_i *node_of(key_menu_i *category)
{
    return query<key_menu_item_i>(category);
}

bool is_named(key_menu_item_i *node, const QString &name)
{
    return node && node->name() == name;
}

bool is_group(key_menu_i *category, const QString &name)
{
    key_menu_item_i *node = node_of(category);
    return is_named(node, name) && node->function_id() == FUNC_CATEGORY_MACROS;
}

/// Visits the categories below the start, depth first, each before its own subtree; stops at the
/// first visit that answers true.
bool walk_categories(key_menu_i *start, const std::function<bool(key_menu_i *)> &visit)
{
    for (int i = 0; i < start->count(); ++i) {
        key_menu_i *category = as_menu(start->child_at(i));
        if (category && (visit(category) || walk_categories(category, visit)))
            return true;
    }
    return false;
}

key_menu_i *first_category(key_menu_i *start, const std::function<bool(key_menu_i *)> &matches)
{
    key_menu_i *found = nullptr;
    if (start)
        walk_categories(start, [&](key_menu_i *category) { return matches(category) && (found = category); });
    return found;
}

key_menu_item_c *make_macro_item(const QString &name, u32 macro_id)
{
    auto *item = new key_menu_item_c;
    item->set_name(name);
    item->set_id(KEY_FUNCTION_MACRO);
    item->set_icon({});
    item->set_category_mark(false);
    item->set_data(macro_item_data(macro_id));
    return item;
}

/// Places a new macro item in the group; a right click on it asks the page for its menu.
bool place_macro_item(key_menu_i *group, const QString &name, u32 macro_id,
                      const std::function<void(key_menu_item_i *)> &place)
{
    if (!group)
        return false;
    key_menu_item_c *item = make_macro_item(name, macro_id);
    place(item);
    item->set_context_menu(true);
    return true;
}

key_menu_item_i *macro_item_in(key_menu_i *group, const QString &name)
{
    for (int i = 0; i < group->count(); ++i) {
        key_menu_item_i *child = group->child_at(i);
        if (is_named(child, name) && child->function_id() == KEY_FUNCTION_MACRO)
            return child;
    }
    return nullptr;
}

key_menu_i *make_group(const QString &group, const QString &icon, bool category_mark, key_function_id category_id)
{
    auto *category = new key_menu_c;
    category->set_name(group);
    category->set_icon(icon);
    category->set_category_mark(category_mark);
    category->set_id(category_id);
    category->set_context_menu(true);
    return category;
}

} // namespace

bool add_macro_menu_item(key_menu_i *start, QString group, const QString &name, u32 macro_id)
{
    key_menu_i *found = first_category(start, [&](key_menu_i *c) { return is_named(node_of(c), group); });
    return place_macro_item(found, name, macro_id, [&](key_menu_item_i *item) { found->add(item); });
}

bool insert_macro_menu_item(key_menu_i *start, QString group, const QString &name, u32 macro_id, int index)
{
    key_menu_i *found = first_category(start, [&](key_menu_i *c) { return is_named(node_of(c), group); });
    return place_macro_item(found, name, macro_id,
                            [&](key_menu_item_i *item) { found->insert_after(item, found->child_at(index)); });
}

key_menu_item_i *find_macro_menu_item(key_menu_i *start, QString group, QString name)
{
    key_menu_item_i *item = nullptr;
    first_category(start, [&](key_menu_i *c) { return is_group(c, group) && (item = macro_item_in(c, name)); });
    return item;
}

key_menu_i *insert_macro_group_menu(key_menu_i *start, const QString &group, const QString &reference,
                                    const QString &icon, bool category_mark, key_function_id category_id)
{
    if (!start)
        return nullptr;
    if (reference.isEmpty()) {
        key_menu_i *category = make_group(group, icon, category_mark, category_id);
        start->add(node_of(category));
        return category;
    }
    for (int i = 0; i < start->count(); ++i) {
        key_menu_item_i *child = start->child_at(i);
        if (is_named(child, reference)) {
            key_menu_i *category = make_group(group, icon, category_mark, category_id);
            start->insert_before(node_of(category), child);
            return category;
        }
    }
    for (int i = 0; i < start->count(); ++i)
        if (key_menu_i *category = as_menu(start->child_at(i)))
            if (key_menu_i *made =
                    insert_macro_group_menu(category, group, reference, icon, category_mark, category_id))
                return made;
    return nullptr;
}

key_menu_i *insert_first_macro_group_menu(key_menu_i *start, const QString &group, const QString &icon,
                                          bool category_mark, key_function_id category_id)
{
    if (!start)
        return nullptr;
    key_menu_item_i *first = nullptr;
    for (int i = 0; i < start->count() && !first; ++i)
        if (key_menu_i *category = as_menu(start->child_at(i));
            category && node_of(category)->function_id() == category_id)
            first = node_of(category);
    key_menu_i *category = make_group(group, icon, category_mark, category_id);
    start->insert_before(node_of(category), first);
    return category;
}

bool remove_macro_group_menu(key_menu_i *start, QString group)
{
    key_menu_i *found = first_category(start, [&](key_menu_i *c) { return is_group(c, group); });
    if (!found)
        return false;
    key_menu_item_i *node = node_of(found);
    node->parent()->remove(node);
    return true;
}

bool remove_macro_menu_item(key_menu_i *start, QString group, QString name)
{
    key_menu_item_i *item = find_macro_menu_item(start, std::move(group), std::move(name));
    if (!item)
        return false;
    item->parent()->remove(item);
    return true;
}

bool rename_macro_group_menu(key_menu_i *start, QString old_name, QString new_name)
{
    key_menu_i *found = first_category(start, [&](key_menu_i *c) { return is_named(node_of(c), old_name); });
    if (!found)
        return false;
    node_of(found)->set_name(std::move(new_name));
    return true;
}

bool rename_macro_menu_item(key_menu_i *start, QString group, QString old_name, QString new_name)
{
    key_menu_item_i *item = find_macro_menu_item(start, std::move(group), std::move(old_name));
    if (!item)
        return false;
    item->set_name(std::move(new_name));
    return true;
}
