#include "macros/manager/macro_mgr.h"

#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_menu.h"
#include "macros/library/macro_stream.h"
#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QPointer>
#include <QWidget>

namespace {

constexpr u32 text_plugin_name = 143;
const QRect fallback_rect(0, 0, 100, 100);

/// Writes a value over the start of `out`, as the plug-in data keys answer.
template <class T>
void answer(QByteArray &out, const T &value)
{
    QDataStream stream(&out, QIODevice::ReadWrite);
    stream << value;
}

/// Device categories whose devices hold macros: mice, keyboards, headsets, and 6.
bool holds_macros(u16 category)
{
    return category <= 2 || category == 6;
}

} // namespace

macro_mgr_c::macro_mgr_c(const QString &folder) : m_file(folder)
{
    subscribe_messages(this, {MSG_MODULE_LOADED, MSG_MODULE_UNLOADED});
}

macro_mgr_c::~macro_mgr_c()
{
    unsubscribe_messages(this);
    // A request that was asked for is carried out, even at the end.
    QCoreApplication::sendPostedEvents(this, 0);
    save_macro_dat();
    for (listener_i *listener : m_listeners.take_all())
        listener->on_listener_mgr_destroyed(this);
    // The page shows the menu: it goes first. A page may go as it closes.
    if (macro_page_i *page = std::exchange(m_page, nullptr)) {
        const QPointer<QWidget> alive = page->widget();
        page->close_page();
        if (alive)
            delete page;
    }
    if (m_own_menu)
        std::exchange(m_own_menu, nullptr)->release();
    for (group &g : m_groups)
        qDeleteAll(g.macros);
    m_groups.clear();
}

void *macro_mgr_c::query_interface(const iid &asked)
{
    return answer_query<plugin_i, macro_mgr_i, listener_mgr_i, generic_usage_i, msg_observer_i>(this, asked);
}

void macro_mgr_c::load_macro_dat()
{
    const macro_group_list loaded = m_file.load();
    for (const macro_group &stored : loaded) {
        group g{stored.name, {}};
        for (const macro_record &record : stored.macros)
            g.macros.append(new macro_c(stored.name, record));
        m_groups.append(std::move(g));
    }
    build_own_menu();
}

void macro_mgr_c::build_own_menu()
{
    if (m_own_menu)
        m_own_menu->release();
    auto *root = new key_menu_c;
    root->set_id(FUNC_CATEGORY_MACROS);
    m_own_menu = root;
    // Every group and macro of the page's tree can be renamed and deleted, and an empty group
    // stays listed.
    for (const group &g : std::as_const(m_groups)) {
        key_menu_i *category = create_key_menu_category(root, g.name, {}, false, FUNC_CATEGORY_MACROS);
        query<key_menu_item_i>(category)->set_context_menu(true);
        category->set_always_enabled(true);
        for (macro_c *macro : g.macros)
            create_key_menu_item(category, macro->name(), KEY_FUNCTION_MACRO, {}, macro_item_data(macro->macro_id()),
                                 false)
                ->set_context_menu(true);
    }
}

macro_group_list macro_mgr_c::library() const
{
    macro_group_list list;
    for (const group &g : m_groups) {
        macro_group stored{g.name, {}};
        for (macro_c *macro : g.macros)
            stored.macros.append(macro->record());
        list.append(std::move(stored));
    }
    return list;
}

bool macro_mgr_c::save_macro_dat()
{
    return m_file.save(library());
}

macro_mgr_c::group *macro_mgr_c::find_group(const QString &name)
{
    for (group &g : m_groups)
        if (g.name == name)
            return &g;
    return nullptr;
}

QList<QString> macro_mgr_c::get_group_names()
{
    QList<QString> names;
    for (const group &g : std::as_const(m_groups))
        names.append(g.name);
    return names;
}

QList<QString> macro_mgr_c::get_member_names(QString name)
{
    QList<QString> names;
    if (group *g = find_group(name))
        for (macro_c *macro : g->macros)
            names.append(macro->name());
    return names;
}

QList<macro_i *> macro_mgr_c::get_group_members(QString name)
{
    QList<macro_i *> members;
    if (group *g = find_group(name))
        for (macro_c *macro : g->macros)
            members.append(macro);
    return members;
}

macro_i *macro_mgr_c::find_macro_by_id(u32 macro_id)
{
    for (const group &g : std::as_const(m_groups))
        for (macro_c *macro : g.macros)
            if (macro->macro_id() == macro_id)
                return macro;
    return nullptr;
}

macro_i *macro_mgr_c::find_macro(QString group_name, QString name)
{
    macro_i *found = nullptr;
    for (const group &g : std::as_const(m_groups)) {
        if (g.name != group_name)
            continue;
        for (macro_c *macro : g.macros)
            if (macro->name() == name) {
                found = macro;
                break;
            }
    }
    return found;
}

bool macro_mgr_c::available()
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return false;
    for (u16 type : modules->loaded_types())
        if (holds_macros(get_device_category(type)))
            return true;
    return false;
}

bool macro_mgr_c::get(QString key, QByteArray &out)
{
    if (key == u"Available")
        return available();
    if (key == u"ToolBarIcon")
        answer(out, QStringLiteral("://resource/graphic/icons/functions/macro-manager.png"));
    else if (key == u"Name")
        answer(out, get_translated_text(text_plugin_name));
    else if (key == u"Version")
        answer(out, QStringLiteral("1.0.0.0"));
    else if (key == u"PluginImage")
        answer(out, QStringLiteral("://resource/graphic/plugins/PluginMacro.png"));
    else if (key == u"IsBuildIn")
        answer(out, qint8(1));
    else if (key == u"Information")
        answer(out, QStringLiteral("A macro in gaming mice and keyboards is a function that lets users record and "
                                   "assign a sequence of actions or keystrokes to a single button, making complex "
                                   "commands faster and easier to execute."));
    else
        return false;
    return true;
}

bool macro_mgr_c::set(QString key, QByteArray data)
{
    if (key != u"AddNewMacro")
        return false;
    // The bytes come from a device module: what doesn't hold a group and a record adds nothing.
    byte_reader in(data);
    const std::optional<QString> group_name = in.string();
    const std::optional<QByteArray> bytes = in.bytes();
    if (!group_name || !bytes)
        return false;
    const macro_record record = macro_record_from(*bytes);
    qDebug().noquote() << QStringLiteral("[MACRO_PERSIST_DBG] set_plugin_data(AddNewMacro): group=%1 member=%2")
                              .arg(*group_name, macro_record_name(record));
    request_add_macro(*group_name, record, false);
    return true;
}

QRect macro_mgr_c::main_widget_rect()
{
    auto *owner = kernel_part<main_widget_owner_i>();
    return owner ? owner->main_widget_rect() : fallback_rect;
}

void macro_mgr_c::show_page_with(void (macro_page_i::*show)(QWidget *, QRect))
{
    auto *owner = kernel_part<main_widget_owner_i>();
    QWidget *content = owner ? owner->main_widget() : nullptr;
    if (!content)
        return;
    if (!m_page) {
        m_page = m_page_factory ? m_page_factory(this) : nullptr;
        if (!m_page)
            return;
        (m_page->*show)(content, owner->main_widget_rect());
    } else if (!m_page->widget()->isVisible()) {
        (m_page->*show)(content, owner->main_widget_rect());
    }
}

void macro_mgr_c::show_macro_page()
{
    show_page_with(&macro_page_i::show_main);
    if (m_page)
        m_page->widget()->raise();
}

void macro_mgr_c::show_new_macro_page()
{
    show_page_with(&macro_page_i::show_new_macro);
}

void macro_mgr_c::close_page()
{
    if (m_page && m_page->widget()->isVisible())
        m_page->close_page();
}

void macro_mgr_c::forget_page(macro_page_i *page)
{
    if (m_page == page)
        m_page = nullptr;
}

void macro_mgr_c::on_msg_notify(u32 msg_id, QByteArray)
{
    if (msg_id != MSG_MODULE_LOADED && msg_id != MSG_MODULE_UNLOADED)
        return;
    if (m_page && m_page->widget()->isVisible() && !available())
        m_page->fade_out_and_close();
}
