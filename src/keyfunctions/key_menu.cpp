#include "keyfunctions/key_menu.h"

key_menu_i *as_menu(key_menu_item_i *node)
{
    return query<key_menu_i>(node);
}

key_menu_c::~key_menu_c()
{
    clear();
}

void *key_menu_c::query_interface(const iid &asked)
{
    if (asked == key_menu_i::id)
        return static_cast<key_menu_i *>(this);
    return key_menu_item_c::query_interface(asked);
}

void key_menu_c::set_owner(key_menu_item_client_i *owner)
{
    key_menu_item_c::set_owner(owner);
    for (key_menu_item_i *child : QList(m_children))
        child->set_owner(owner);
}

bool key_menu_c::is_enabled()
{
    if (m_always_enabled)
        return true;
    for (key_menu_item_i *child : QList(m_children))
        if (child->is_enabled())
            return true;
    return false;
}

bool key_menu_c::has_id(key_function_id function)
{
    for (key_menu_item_i *child : QList(m_children))
        if (child->has_id(function))
            return true;
    return false;
}

void key_menu_c::adopt(key_menu_item_i *item, qsizetype position)
{
    item->set_parent(this);
    if (key_menu_item_client_i *client = owner())
        item->set_owner(client);
    m_children.insert(position, item);
}

void key_menu_c::add(key_menu_item_i *item)
{
    if (!item || m_children.contains(item))
        return;
    adopt(item, m_children.size());
}

void key_menu_c::insert_before(key_menu_item_i *item, key_menu_item_i *reference)
{
    const qsizetype at = reference ? m_children.indexOf(reference) : -1;
    if (at < 0)
        return add(item);
    if (!item || m_children.contains(item))
        return;
    adopt(item, at);
}

void key_menu_c::insert_after(key_menu_item_i *item, key_menu_item_i *reference)
{
    const qsizetype at = reference ? m_children.indexOf(reference) : -1;
    if (at < 0 || at == m_children.size() - 1)
        return add(item);
    if (!item || m_children.contains(item))
        return;
    adopt(item, at + 1);
}

void key_menu_c::clear()
{
    for (key_menu_item_i *child : std::exchange(m_children, {}))
        child->release();
}

void key_menu_c::remove(key_menu_item_i *item)
{
    if (item && m_children.removeOne(item))
        item->release();
}

key_menu_item_i *key_menu_c::child_at(int index)
{
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

key_menu_item_i *key_menu_c::find_child(key_function_id function)
{
    for (key_menu_item_i *child : m_children)
        if (child->function_id() == function)
            return child;
    return nullptr;
}

int key_menu_c::index_of(key_menu_item_i *item)
{
    return item ? int(m_children.indexOf(item)) : -1;
}

bool key_menu_c::contains(key_menu_item_i *item)
{
    if (!item)
        return false;
    for (key_menu_item_i *child : QList(m_children)) {
        if (child == item)
            return true;
        if (key_menu_i *menu = as_menu(child); menu && menu->contains(item))
            return true;
    }
    return false;
}

void key_menu_c::set_enabled_all(bool on)
{
    for (key_menu_item_i *child : QList(m_children)) {
        if (key_menu_i *menu = as_menu(child))
            menu->set_enabled_all(on);
        else
            child->set_enabled(on);
    }
}

bool key_menu_c::is_id_enabled(key_function_id function)
{
    if (m_children.isEmpty())
        return true;
    for (key_menu_item_i *child : QList(m_children)) {
        if (key_menu_i *menu = as_menu(child)) {
            if (menu->is_id_enabled(function))
                return true;
        } else if (child->has_id(function) && child->is_enabled()) {
            return true;
        }
    }
    return false;
}

bool key_menu_c::set_id_enabled(key_function_id function, bool on)
{
    bool found = false;
    for (key_menu_item_i *child : QList(m_children)) {
        if (key_menu_i *menu = as_menu(child)) {
            found = menu->set_id_enabled(function, on) || found;
        } else if (child->function_id() == function) {
            child->set_enabled(on);
            found = true;
        }
    }
    return found;
}

void key_menu_c::select_item(key_menu_item_i *item)
{
    set_selected(contains(item));
    for (key_menu_item_i *child : QList(m_children)) {
        if (key_menu_i *menu = as_menu(child))
            menu->select_item(item);
        else
            child->set_selected(child == item);
    }
}

void key_menu_c::select_id(key_function_id function)
{
    set_selected(has_id(function));
    for (key_menu_item_i *child : QList(m_children)) {
        if (key_menu_i *menu = as_menu(child))
            menu->select_id(function);
        else
            child->set_selected(child->has_id(function));
    }
}
