// The changes of the macro library: requests that the manager posts to itself and carries out in
// posting order, and what each change tells the menus, the listeners, the message centre and the
// page before the library is saved.
#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_menu.h"
#include "macros/library/macro_stream.h"
#include "macros/manager/macro_menu_edits.h"
#include "macros/manager/macro_mgr.h"
#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QDataStream>
#include <QDebug>
#include <QtEndian>

namespace {

// clang-format off
enum request_type {
    rename_group_request  = 1000,
    rename_macro_request  = 1001,
    create_group_request  = 1002,
    delete_group_request  = 1003,
    create_macro_request  = 1004,
    add_macro_request     = 1005,
    copy_macro_request    = 1006,
    delete_macro_request  = 1007,
};
// clang-format on

const QString own_group_icon = QStringLiteral(":/icons/resource/graphic/icons/functions/key-macro.png");
const QString shared_group_icon = QStringLiteral("://resource/graphic/icons/functions/key-macro.png");

/// An imported group goes at the end; it can be renamed and deleted like any other.
key_menu_i *add_imported_group(key_menu_i *tree, const QString &name, const QString &icon, bool category_mark)
{
    key_menu_i *category = create_key_menu_category(tree, name, icon, category_mark, FUNC_CATEGORY_MACROS);
    if (auto *node = query<key_menu_item_i>(category))
        node->set_context_menu(true);
    return category;
}

const char *trigger_word(u16 mode)
{
    switch (mode) {
    case MACRO_ON_PRESS:
        return "on press";
    case MACRO_ON_HOLD:
        return "on hold";
    case MACRO_TOGGLE:
        return "toggle";
    default:
        return "";
    }
}

} // namespace

void macro_mgr_c::post_request(int type, QByteArray payload)
{
    post_custom_event_bytes(this, type, std::move(payload));
}

void macro_mgr_c::request_rename_group(const QString &old_name, const QString &new_name)
{
    post_request(rename_group_request, make_payload(old_name, new_name));
}

void macro_mgr_c::request_rename_macro(const QString &group, const QString &old_name, const QString &new_name)
{
    post_request(rename_macro_request, make_payload(group, old_name, new_name));
}

void macro_mgr_c::request_create_group(const QString &group)
{
    post_request(create_group_request, make_payload(group));
}

void macro_mgr_c::request_delete_group(const QString &group)
{
    post_request(delete_group_request, make_payload(group));
}

void macro_mgr_c::request_create_empty_macro(const QString &group, const QString &name)
{
    post_request(create_macro_request, make_payload(group, name));
}

void macro_mgr_c::request_add_macro(const QString &group, const macro_record &record, bool announce)
{
    post_request(add_macro_request, make_payload(group, macro_record_bytes(record), announce));
}

void macro_mgr_c::request_copy_macro(const QString &group, const QString &source, const QString &new_name)
{
    post_request(copy_macro_request, make_payload(group, source, new_name));
}

void macro_mgr_c::request_delete_macro(const QString &group, const QString &name)
{
    post_request(delete_macro_request, make_payload(group, name));
}

void macro_mgr_c::customEvent(QEvent *event)
{
    const int type = event->type();
    if (type < rename_group_request || type > delete_macro_request)
        return;
    const QByteArray payload = static_cast<custom_event_c *>(event)->payload().toByteArray();
    byte_reader in(payload);
    auto text = [&in] { return in.string().value_or(QString()); };
    switch (type) {
    case rename_group_request: {
        const QString old_name = text(), new_name = text();
        if (in.ok())
            rename_group(old_name, new_name);
        break;
    }
    case rename_macro_request: {
        const QString group = text(), old_name = text(), new_name = text();
        if (in.ok())
            rename_macro(group, old_name, new_name);
        break;
    }
    case create_group_request: {
        const QString group = text();
        if (in.ok())
            create_group(group);
        break;
    }
    case delete_group_request: {
        const QString group = text();
        if (in.ok())
            delete_group(group);
        break;
    }
    case create_macro_request: {
        const QString group = text(), name = text();
        if (in.ok())
            create_empty_macro(group, name);
        break;
    }
    case add_macro_request: {
        const QString group = text();
        const std::optional<QByteArray> bytes = in.bytes();
        const std::optional<QByteArray> announce = in.raw(1);
        if (bytes && announce)
            on_new_macro_member_record(group, macro_record_from(*bytes), announce->at(0) != 0);
        break;
    }
    case copy_macro_request: {
        const QString group = text(), source = text(), new_name = text();
        if (in.ok())
            copy_macro(group, source, new_name);
        break;
    }
    case delete_macro_request: {
        const QString group = text(), name = text();
        if (in.ok())
            delete_macro(group, name);
        break;
    }
    }
}

key_menu_i *macro_mgr_c::find_macro_category()
{
    auto *roots = query<root_key_menu_owner_i>(service<static_data_mgr_i>());
    key_menu_i *root = roots ? roots->get() : nullptr;
    return root ? as_menu(root->find_child(FUNC_CATEGORY_MACROS)) : nullptr;
}

template <class F>
void macro_mgr_c::tell_listeners(F &&tell)
{
    m_listeners.notify([&](listener_i *listener) {
        if (auto *macros = query<macro_mgr_listener_i>(listener))
            tell(macros);
    });
}

void macro_mgr_c::create_group(const QString &name)
{
    if (find_group(name))
        return;
    m_groups.prepend(group{name, {}});
    // Before the first group's category, even where that group's name is empty or also names an
    // item of the tree.
    if (key_menu_i *made = insert_first_macro_group_menu(m_own_menu, name, own_group_icon, false, FUNC_CATEGORY_MACROS))
        made->set_always_enabled(true);
    if (key_menu_i *made =
            insert_first_macro_group_menu(find_macro_category(), name, own_group_icon, true, FUNC_CATEGORY_MACROS))
        made->set_always_enabled(true);
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_group_added(name); });
    post_library_change(MACRO_GROUP_CREATED, {name});
    if (m_page)
        m_page->refresh_macro_list(1);
    save_macro_dat();
}

void macro_mgr_c::create_empty_macro(const QString &group_name, const QString &name)
{
    if (!find_group(group_name))
        create_group(group_name);
    group *g = find_group(group_name);
    if (!g)
        return;
    auto *macro = new macro_c(group_name, macro_record::blank());
    macro->set_name(name);
    g->macros.append(macro);
    // Menus, listeners and messages name the macro as it is stored.
    const QString stored = macro->name();
    add_macro_menu_item(m_own_menu, group_name, stored, macro->macro_id());
    add_macro_menu_item(find_macro_category(), group_name, stored, macro->macro_id());
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_macro_added(group_name, stored); });
    post_library_change(MACRO_CREATED, {group_name, stored});
    save_macro_dat();
}

void macro_mgr_c::on_new_macro_member_record(const QString &group_name, const macro_record &record, bool announce)
{
    const QString name = macro_record_name(record);
    qDebug().noquote()
        << QStringLiteral("[MACRO_PERSIST_DBG] on_new_macro_member_record: ENTER group=%1 member=%2 m_macros.size()=%3")
               .arg(group_name, name)
               .arg(m_groups.size());
    if (!find_group(group_name)) {
        qDebug().noquote() << QStringLiteral(
                                  "[MACRO_PERSIST_DBG] on_new_macro_member_record: group %1 not found, creating it")
                                  .arg(group_name);
        create_group(group_name);
    }
    group *g = find_group(group_name);
    macro_c *macro = g ? new macro_c(group_name, record) : nullptr;
    if (macro)
        g->macros.append(macro);
    qDebug().noquote() << QStringLiteral("[MACRO_PERSIST_DBG] on_new_macro_member_record: found=%1 new_macro_id=%2")
                              .arg(g ? 1 : 0)
                              .arg(macro ? macro->macro_id() : 0u);
    if (!macro) {
        qDebug().noquote() << QStringLiteral("[MACRO_PERSIST_DBG] on_new_macro_member_record: EARLY RETURN (not found "
                                             "or id==0) -- save_macro_dat() will NOT be called");
        return;
    }
    add_macro_menu_item(m_own_menu, group_name, name, macro->macro_id());
    add_macro_menu_item(find_macro_category(), group_name, name, macro->macro_id());
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_macro_added(group_name, name); });
    post_library_change(MACRO_CREATED, {group_name, name});
    if (m_page)
        m_page->refresh_macro_list(1);
    if (announce)
        post_message(MSG_MACRO_RECORD_CHANGED, make_payload(true, group_name, name));
    else if (m_page)
        m_page->select_macro(macro);
    qDebug().noquote() << QStringLiteral("[MACRO_PERSIST_DBG] on_new_macro_member_record: calling save_macro_dat()");
    save_macro_dat();
}

void macro_mgr_c::copy_macro(const QString &group_name, const QString &source, const QString &new_name)
{
    group *g = find_group(group_name);
    if (!g)
        return;
    qsizetype k = 0;
    while (k < g->macros.size() && g->macros[k]->name() != source)
        ++k;
    if (k == g->macros.size())
        return;
    auto *copy = new macro_c(group_name, g->macros[k]->record());
    copy->set_name(new_name);
    g->macros.insert(k + 1, copy);
    const QString stored = copy->name();
    insert_macro_menu_item(m_own_menu, group_name, stored, copy->macro_id(), int(k));
    insert_macro_menu_item(find_macro_category(), group_name, stored, copy->macro_id(), int(k));
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_macro_added(group_name, stored); });
    post_library_change(MACRO_CREATED, {group_name, stored});
    if (m_page)
        m_page->refresh_macro_list(0);
    save_macro_dat();
}

void macro_mgr_c::delete_group(const QString &name)
{
    group *g = find_group(name);
    if (!g)
        return;
    qDeleteAll(g->macros);
    m_groups.removeAt(g - m_groups.data());
    remove_macro_group_menu(m_own_menu, name);
    remove_macro_group_menu(find_macro_category(), name);
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_group_removed(name); });
    post_library_change(MACRO_GROUP_DELETED, {name});
    if (m_page)
        m_page->on_group_deleted(name);
    save_macro_dat();
}

void macro_mgr_c::delete_macro(const QString &group_name, const QString &name)
{
    bool removed = false;
    for (group &g : m_groups) {
        if (g.name != group_name)
            continue;
        for (qsizetype i = 0; i < g.macros.size() && !removed; ++i) {
            if (g.macros[i]->name() == name) {
                delete g.macros.takeAt(i);
                removed = true;
            }
        }
        if (removed)
            break;
    }
    if (!removed)
        return;
    remove_macro_menu_item(m_own_menu, group_name, name);
    remove_macro_menu_item(find_macro_category(), group_name, name);
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_macro_removed(group_name, name); });
    post_library_change(MACRO_DELETED, {group_name, name});
    if (m_page)
        m_page->on_macro_deleted(group_name, name);
    save_macro_dat();
}

void macro_mgr_c::rename_group(const QString &old_name, const QString &new_name)
{
    group *g = find_group(old_name);
    if (!g)
        return;
    g->name = new_name;
    for (macro_c *macro : g->macros)
        macro->set_group_name(new_name);
    rename_macro_group_menu(m_own_menu, old_name, new_name);
    rename_macro_group_menu(find_macro_category(), old_name, new_name);
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_group_renamed(old_name, new_name); });
    post_library_change(MACRO_GROUP_RENAMED, {old_name, new_name});
    save_macro_dat();
}

void macro_mgr_c::rename_macro(const QString &group_name, const QString &old_name, const QString &new_name)
{
    macro_i *macro = find_macro(group_name, old_name);
    if (!macro)
        return;
    macro->set_name(new_name);
    const QString stored = macro->name();
    rename_macro_menu_item(m_own_menu, group_name, old_name, stored);
    rename_macro_menu_item(find_macro_category(), group_name, old_name, stored);
    tell_listeners([&](macro_mgr_listener_i *l) { l->on_macro_renamed(group_name, old_name, stored); });
    post_library_change(MACRO_RENAMED, {group_name, old_name, stored});
    save_macro_dat();
    if (m_page)
        m_page->open_selected_macro();
}

bool macro_mgr_c::import_macros(const macro_group_list &list)
{
    QMap<QString, QList<QPair<macro_record, macro_record>>> changes;
    for (const macro_group &imported : list) {
        for (const macro_record &record : imported.macros) {
            const QString name = macro_record_name(record);
            bool replaced = false;
            group *last = nullptr;
            for (group &g : m_groups) {
                if (g.name != imported.name)
                    continue;
                last = &g;
                for (macro_c *macro : g.macros) {
                    if (macro->name() == name) {
                        changes[imported.name].append({macro->record(), record});
                        macro->set_record(record);
                        replaced = true;
                        break;
                    }
                }
            }
            if (replaced)
                continue;
            auto *macro = new macro_c(imported.name, record);
            if (last) {
                last->macros.append(macro);
            } else {
                m_groups.append(group{imported.name, {macro}});
                qDebug().noquote() << QStringLiteral("import_macros is new group");
                add_imported_group(find_macro_category(), imported.name, shared_group_icon, true);
                qDebug().noquote() << QStringLiteral("import_macros is new group");
                // On the page an imported group stays listed when it is emptied, as any other.
                if (key_menu_i *own = add_imported_group(m_own_menu, imported.name, {}, false))
                    own->set_always_enabled(true);
            }
            add_macro_menu_item(find_macro_category(), imported.name, name, macro->macro_id());
            add_macro_menu_item(m_own_menu, imported.name, name, macro->macro_id());
        }
    }
    tell_listeners([](macro_mgr_listener_i *l) { l->on_macros_imported(); });
    if (m_page) {
        m_page->refresh_macro_list(0);
        m_page->open_selected_macro();
    }
    post_records_replaced(changes);
    // An import is kept at once: the program may end before any later change.
    return save_macro_dat();
}

void macro_mgr_c::announce_edit(const QString &group_name, const macro_record &old_record,
                                const macro_record &new_record)
{
    QMap<QString, QList<QPair<macro_record, macro_record>>> changes;
    changes[group_name].append({old_record, new_record});
    post_records_replaced(changes);
    post_usage_event(QStringLiteral("Edit Macro"), group_name, macro_record_name(new_record),
                     macro_description(old_record), macro_description(new_record));
    save_macro_dat();
}

void macro_mgr_c::post_records_replaced(const QMap<QString, QList<QPair<macro_record, macro_record>>> &changes)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint16(MACRO_RECORDS_REPLACED) << qint32(changes.size());
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        out << it.key() << qint32(it.value().size());
        for (const auto &pair : it.value())
            out << macro_record_bytes(pair.first) << macro_record_bytes(pair.second);
    }
    post_message(MSG_MACRO_LIBRARY_CHANGED, payload);
}

void macro_mgr_c::post_library_change(u16 kind, const QList<QString> &strings)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint16(kind);
    for (const QString &text : strings)
        out << text;
    post_message(MSG_MACRO_LIBRARY_CHANGED, payload);
    if (kind == MACRO_CREATED && strings.size() >= 2) {
        if (macro_i *macro = find_macro(strings[0], strings[1])) {
            macro_record record;
            macro->get_record(record);
            post_usage_event(QStringLiteral("Create Macro"), strings[0], strings[1], {}, macro_description(record));
        }
    } else if (kind == MACRO_DELETED && strings.size() >= 2) {
        post_usage_event(QStringLiteral("Delete Macro"), strings[0], strings[1], {}, {});
    }
}

void macro_mgr_c::post_usage_event(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                                   const QString &a5)
{
    post_message(MSG_USAGE_EVENT, make_payload(QStringLiteral("Macro_Manager"), QStringLiteral("click"), a1, a2, a3,
                                               QString(), QString(), a4, a5));
}

QString macro_mgr_c::macro_description(const macro_record &record)
{
    const macro_recording_options options = m_page ? m_page->recording_options() : macro_recording_options{};
    QStringList recorded;
    if (options.keyboard_events)
        recorded.append(QStringLiteral("keyboard"));
    if (options.mouse_clicks)
        recorded.append(QStringLiteral("mouse"));
    if (options.record_delays)
        recorded.append(QStringLiteral("delays"));
    const u16 trigger = qFromLittleEndian<u16>(record.bytes.data() + macro_record::off_trigger_mode);
    return QStringLiteral("Trigger: %1, Recording options: %2, Stop shortcut: %3, Delays: %4, Macro delays: %5")
        .arg(QLatin1String(trigger_word(trigger)), recorded.join(u", "),
             options.shortcut_enabled ? QStringLiteral("1") : QStringLiteral("0"),
             options.fixed_delays ? QStringLiteral("fixed") : QStringLiteral("custom"),
             QString::number(options.repeat_count));
}
