#pragma once
// The built-in macro plug-in: the one owner of the user's macro library. It loads and saves the
// library file, carries out every change as a request that it posts to itself, keeps its own key
// menu and the shared tree's MACROS category in step, tells listeners and the message centre, and
// shows the macro page.
#include "macros/library/macro.h"
#include "macros/library/macro_library_file.h"
#include "macros/manager/macro_page.h"
#include "shared/key_menu_interfaces.h"
#include "shared/listener_list.h"
#include "shared/paths.h"

#include <QMap>
#include <QObject>
#include <functional>
#include <memory>

namespace macro_mgr_detail {

// The plug-in's `init` and the library's `init` are two slots that do different things.
class plugin_part : public plugin_i {
public:
    /// Nothing: the library is loaded through `macro_mgr_i`.
    void init() final {}
};

class library_part : public macro_mgr_i {
public:
    void init() final { load_macro_dat(); }

protected:
    virtual void load_macro_dat() = 0;
};

} // namespace macro_mgr_detail

/// Kinds of the library-change message.
enum macro_change_kind : u16 {
    MACRO_GROUP_RENAMED = 0,
    MACRO_RENAMED = 1,
    MACRO_GROUP_CREATED = 2,
    MACRO_GROUP_DELETED = 3,
    MACRO_CREATED = 4,
    MACRO_DELETED = 5,
    MACRO_RECORDS_REPLACED = 6,
};

class macro_mgr_c final : public QObject,
                          public macro_mgr_detail::plugin_part,
                          public macro_mgr_detail::library_part,
                          public listener_mgr_i,
                          public generic_usage_i,
                          public msg_observer_i {
public:
    using page_factory = std::function<macro_page_i *(macro_mgr_c *)>;

    /// Subscribes to the module messages; the library waits for `init`.
    explicit macro_mgr_c(const QString &folder = macro_dir());
    /// Runs the requests still queued, saves, tells the listeners, then closes the page before
    /// the menu it shows goes.
    ~macro_mgr_c() override;

    // interface_i, for every part; the kernel owns the manager, so `release` does nothing
    void *query_interface(const iid &asked) override;
    void release() override {}

    // plugin_i
    u16 plugin_id() override { return PLUGIN_ID_MACRO_MGR; }
    void show_page() override { show_macro_page(); }
    void close_page() override;
    // plugin_i and generic_usage_i alike
    bool get(QString key, QByteArray &out) override;
    bool set(QString key, QByteArray data) override;
    bool trigger(QString, QByteArray) override { return false; }

    // macro_mgr_i
    bool is_ready() override { return true; }
    int group_count() override { return int(m_groups.size()); }
    QList<QString> get_group_names() override;
    QList<QString> get_member_names(QString group) override;
    QList<macro_i *> get_group_members(QString group) override;
    macro_i *find_macro_by_id(u32 macro_id) override;
    macro_i *find_macro(QString group, QString name) override;
    void show_macro_page() override;
    void show_new_macro_page() override;

    // listener_mgr_i
    void add_listener(listener_i *listener) override { m_listeners.add(listener); }
    void remove_listener(listener_i *listener) override { m_listeners.remove(listener); }

    // msg_observer_i: a module loaded or unloaded may leave no device that holds macros.
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// What makes the page; without one there is no page to show.
    void set_page_factory(page_factory factory) { m_page_factory = std::move(factory); }
    /// The page is gone.
    void forget_page(macro_page_i *page);
    macro_page_i *page() const { return m_page; }
    /// The main window's content rectangle, or (0, 0, 100, 100) without one.
    QRect main_widget_rect();
    /// The root of the manager's own menu of groups and macros.
    key_menu_i *own_key_menu() { return m_own_menu; }

    // The change requests: each is posted, and carried out later in posting order.
    void request_rename_group(const QString &old_name, const QString &new_name);
    void request_rename_macro(const QString &group, const QString &old_name, const QString &new_name);
    void request_create_group(const QString &group);
    void request_delete_group(const QString &group);
    void request_create_empty_macro(const QString &group, const QString &name);
    void request_add_macro(const QString &group, const macro_record &record, bool announce);
    void request_copy_macro(const QString &group, const QString &source, const QString &new_name);
    void request_delete_macro(const QString &group, const QString &name);

    /// Merges an imported list into the library at once and saves it; false when the file could
    /// not be written (the merge stays, and the next save tries again).
    bool import_macros(const macro_group_list &list);
    /// A macro's record was replaced: tells the others and saves.
    void announce_edit(const QString &group, const macro_record &old_record, const macro_record &new_record);
    void post_usage_event(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                          const QString &a5);
    void post_library_change(u16 kind, const QList<QString> &strings);
    QString macro_description(const macro_record &record);

    /// The library as the file holds it.
    macro_group_list library() const;
    QString library_path() const { return m_file.path(); }
    /// Writes the library when it differs from what the file is known to hold; false when it
    /// could not be written.
    bool save_macro_dat();

protected:
    void customEvent(QEvent *event) override;

private:
    struct group {
        QString name;
        QList<macro_c *> macros;
    };

    void load_macro_dat() override;
    void build_own_menu();
    /// The shared tree's MACROS category, or null.
    key_menu_i *find_macro_category();
    group *find_group(const QString &name);
    bool available();
    void show_page_with(void (macro_page_i::*show)(QWidget *, QRect));
    template <class F>
    void tell_listeners(F &&tell);
    void post_request(int type, QByteArray payload);

    // The changes themselves.
    void rename_group(const QString &old_name, const QString &new_name);
    void rename_macro(const QString &group, const QString &old_name, const QString &new_name);
    void create_group(const QString &group);
    void delete_group(const QString &group);
    void create_empty_macro(const QString &group, const QString &name);
    void on_new_macro_member_record(const QString &group, const macro_record &record, bool announce);
    void copy_macro(const QString &group, const QString &source, const QString &new_name);
    void delete_macro(const QString &group, const QString &name);
    /// The macros of `group` whose record was replaced; message 94 kind 6.
    void post_records_replaced(const QMap<QString, QList<QPair<macro_record, macro_record>>> &changes);

    macro_library_file_c m_file;
    QList<group> m_groups;
    key_menu_i *m_own_menu = nullptr;
    macro_page_i *m_page = nullptr;
    page_factory m_page_factory;
    listener_list<listener_i> m_listeners;
};
