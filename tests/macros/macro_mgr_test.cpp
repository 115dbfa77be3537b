// The macro manager: its library and queries, its plug-in data, the changes it carries out with
// what each tells the menus, the listeners and the message centre, its page and its end.
#include "keyfunctions/key_menu.h"
#include "macro_kernel.h"
#include "macros/library/macro_stream.h"
#include "macros/manager/macro_mgr.h"
#include "rig/files.h"
#include "shared/byte_reader.h"
#include "shared/message_ids.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

macro_record named(const QString &name, u16 trigger = MACRO_ON_PRESS, int entries = 0)
{
    macro_c macro({}, macro_record::blank());
    macro.set_name(name);
    macro.set_trigger_mode(trigger);
    QList<quint64> list;
    for (int i = 0; i < entries; ++i)
        list.append(quint64(0x04 + i) | quint64(1) << 8 | quint64(20) << 32);
    macro.set_entries(list);
    return macro.record();
}

QStringList names_in(key_menu_i *category)
{
    QStringList names;
    for (int i = 0; category && i < category->count(); ++i)
        names.append(category->child_at(i)->name());
    return names;
}

QStringList group_names(const macro_group_list &groups)
{
    QStringList names;
    for (const macro_group &g : groups)
        names.append(g.name);
    return names;
}

/// Writes down every change it hears, and what the file held when it heard the manager go.
class recording_listener : public listener_i, public macro_mgr_listener_i {
public:
    explicit recording_listener(QStringList &log, std::function<QString()> file_state = {})
        : m_log(log), m_file_state(std::move(file_state))
    {}
    void *query_interface(const iid &asked) override
    {
        return answer_query<listener_i, macro_mgr_listener_i>(this, asked);
    }
    void release() override {}
    void on_listener_mgr_destroyed(listener_mgr_i *) override
    {
        m_log.append(QStringLiteral("manager gone, file: ") + (m_file_state ? m_file_state() : QString()));
    }
    void on_macros_imported() override { m_log.append(QStringLiteral("imported")); }
    void on_group_renamed(QString o, QString n) override
    {
        m_log.append(QStringLiteral("group renamed %1 %2").arg(o, n));
    }
    void on_macro_renamed(QString g, QString o, QString n) override
    {
        m_log.append(QStringLiteral("macro renamed %1/%2 %3").arg(g, o, n));
    }
    void on_group_added(QString g) override { m_log.append(QStringLiteral("group added ") + g); }
    void on_group_removed(QString g) override { m_log.append(QStringLiteral("group removed ") + g); }
    void on_macro_added(QString g, QString n) override { m_log.append(QStringLiteral("macro added %1/%2").arg(g, n)); }
    void on_macro_removed(QString g, QString n) override
    {
        m_log.append(QStringLiteral("macro removed %1/%2").arg(g, n));
    }

private:
    QStringList &m_log;
    std::function<QString()> m_file_state;
};

/// A page that writes down what it is asked.
class test_page : public QWidget, public macro_page_i {
public:
    test_page(macro_mgr_c *mgr, QStringList &log) : m_mgr(mgr), m_log(log) {}
    ~test_page() override
    {
        m_log.append(QStringLiteral("page deleted, menu %1").arg(m_mgr->own_key_menu() ? "alive" : "gone"));
        m_mgr->forget_page(this);
    }
    QWidget *widget() override { return this; }
    void show_main(QWidget *parent, QRect geometry) override { show_on(QStringLiteral("show main"), parent, geometry); }
    void show_new_macro(QWidget *parent, QRect geometry) override
    {
        show_on(QStringLiteral("show new macro"), parent, geometry);
    }
    void close_page() override
    {
        m_log.append(QStringLiteral("close"));
        hide();
        if (delete_on_close)
            delete this;
    }
    void fade_out_and_close() override { m_log.append(QStringLiteral("fade out")), hide(); }
    void refresh_macro_list(int mode) override { m_log.append(QStringLiteral("refresh %1").arg(mode)); }
    void select_macro(macro_i *macro) override { m_log.append(QStringLiteral("select ") + macro->name()); }
    void open_selected_macro() override { m_log.append(QStringLiteral("open selected")); }
    void on_group_deleted(const QString &g) override { m_log.append(QStringLiteral("group deleted ") + g); }
    void on_macro_deleted(const QString &g, const QString &n) override
    {
        m_log.append(QStringLiteral("macro deleted %1/%2").arg(g, n));
    }
    macro_recording_options recording_options() override { return options; }

    macro_recording_options options;
    bool delete_on_close = false;

private:
    void show_on(const QString &what, QWidget *parent, QRect geometry)
    {
        m_log.append(what);
        setParent(parent);
        setGeometry(geometry);
        show();
    }

    macro_mgr_c *m_mgr;
    QStringList &m_log;
};

class macro_manager : public ::testing::Test {
protected:
    void SetUp() override { folder = home.path() + QStringLiteral("/Macro/"); }
    void TearDown() override { mgr.reset(); }

    QString path() const { return folder + QStringLiteral("macro_list.dat"); }
    void write_library(const macro_group_list &groups)
    {
        QDir().mkpath(folder);
        ASSERT_TRUE(write_macro_file_atomically(path(), groups));
    }
    /// The manager on the library written, and the shared tree built from it.
    void start(bool shared_tree = true)
    {
        mgr = std::make_unique<macro_mgr_c>(folder);
        library()->init();
        if (!shared_tree)
            return;
        QList<macro_menu_group> groups;
        for (const QString &name : library()->get_group_names()) {
            macro_menu_group g{name, {}};
            for (macro_i *macro : library()->get_group_members(name))
                g.macros.append({macro->name(), macro->macro_id()});
            groups.append(g);
        }
        kernel.root = build_default_key_menu(groups);
    }
    macro_mgr_i *library() { return query<macro_mgr_i>(static_cast<plugin_i *>(mgr.get())); }
    plugin_i *plugin() { return static_cast<plugin_i *>(mgr.get()); }
    void run_requests() { QCoreApplication::sendPostedEvents(mgr.get(), 0); }
    macro_group_list on_disk() const { return read_macro_file(path()).groups; }
    /// The group names of the file, for a log line.
    QString disk_groups() const { return group_names(on_disk()).join(u','); }
    /// The kinds of the library-change messages posted.
    QList<u16> change_kinds() const
    {
        QList<u16> kinds;
        for (const QByteArray &payload : kernel.payloads(MSG_MACRO_LIBRARY_CHANGED))
            kinds.append(byte_reader(payload).u16().value_or(0xFFFF));
        return kinds;
    }
    void use_test_page()
    {
        mgr->set_page_factory([this](macro_mgr_c *m) {
            ++pages_made;
            return page = new test_page(m, log);
        });
    }

    macro_kernel kernel;
    QTemporaryDir home;
    QString folder;
    QStringList log;
    recording_listener listener{log, [this] { return disk_groups(); }};
    std::unique_ptr<macro_mgr_c> mgr;
    test_page *page = nullptr;
    int pages_made = 0;
};

const QString game = QStringLiteral("Game");

} // namespace

TEST_F(macro_manager, loads_the_library_and_mirrors_it_in_its_own_tree)
{
    write_library({{game, {named(QStringLiteral("Jump")), named(QStringLiteral("Run"))}},
                   {QString(), {}},
                   {game, {named(QStringLiteral("Jump"), MACRO_TOGGLE)}}});
    start();
    macro_mgr_i *lib = library();
    EXPECT_TRUE(lib->is_ready());
    EXPECT_EQ(lib->group_count(), 3);
    EXPECT_EQ(lib->get_group_names(), (QList<QString>{game, QString(), game}));
    EXPECT_EQ(lib->get_member_names(game), (QList<QString>{QStringLiteral("Jump"), QStringLiteral("Run")}));
    EXPECT_TRUE(lib->get_member_names(QStringLiteral("game")).isEmpty()) << "names are compared exactly";
    EXPECT_TRUE(lib->get_group_members(QStringLiteral("None")).isEmpty());
    macro_i *last_jump = lib->find_macro(game, QStringLiteral("Jump"));
    ASSERT_NE(last_jump, nullptr);
    EXPECT_EQ(last_jump->trigger_mode(), MACRO_TOGGLE) << "of two groups holding the name, the last";
    EXPECT_EQ(lib->find_macro(game, QStringLiteral("jump")), nullptr);
    macro_i *run = lib->get_group_members(game).at(1);
    EXPECT_EQ(lib->find_macro_by_id(run->macro_id()), run);
    EXPECT_EQ(run->group_name(), game);

    // Every group and macro of the page's tree can be renamed and deleted; an empty group stays.
    key_menu_i *own = mgr->own_key_menu();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(query<key_menu_item_i>(own)->function_id(), FUNC_CATEGORY_MACROS);
    ASSERT_EQ(own->count(), 3);
    for (int g = 0; g < 3; ++g) {
        key_menu_item_i *category = own->child_at(g);
        EXPECT_EQ(category->function_id(), FUNC_CATEGORY_MACROS);
        EXPECT_TRUE(category->has_context_menu());
        EXPECT_TRUE(category->is_enabled());
        EXPECT_FALSE(category->category_mark());
        for (int m = 0; m < as_menu(category)->count(); ++m)
            EXPECT_TRUE(as_menu(category)->child_at(m)->has_context_menu());
    }
    EXPECT_EQ(own->child_at(0)->name(), game);
    EXPECT_EQ(as_menu(own->child_at(0))->child_at(1)->data(), macro_item_data(run->macro_id()));
    EXPECT_EQ(as_menu(own->child_at(2))->child_at(0)->data(), macro_item_data(last_jump->macro_id()));
    EXPECT_EQ(names_in(as_menu(own->child_at(0))), (QStringList{QStringLiteral("Jump"), QStringLiteral("Run")}));

    // One object behind every interface; the kernel owns it.
    for (const iid &asked :
         {plugin_i::id, macro_mgr_i::id, listener_mgr_i::id, generic_usage_i::id, msg_observer_i::id})
        EXPECT_NE(plugin()->query_interface(asked), nullptr);
    EXPECT_EQ(plugin()->query_interface(interface_i::id), static_cast<interface_i *>(plugin()));
    EXPECT_EQ(plugin()->query_interface(macro_i::id), nullptr);
    EXPECT_EQ(plugin()->plugin_id(), 2);
    EXPECT_EQ(plugin()->reserved(), 0);
    plugin()->release();
    plugin()->init();
    EXPECT_EQ(lib->group_count(), 3) << "the plug-in's init loads nothing more";
}

TEST_F(macro_manager, answers_its_plugin_data_keys_exactly)
{
    start();
    struct row {
        const char *key;
        QByteArray value;
    };
    const row rows[] = {
        {"ToolBarIcon", make_payload(QStringLiteral("://resource/graphic/icons/functions/macro-manager.png"))},
        {"Name", make_payload(QStringLiteral("en:143"))},
        {"Version", make_payload(QStringLiteral("1.0.0.0"))},
        {"PluginImage", make_payload(QStringLiteral("://resource/graphic/plugins/PluginMacro.png"))},
        {"IsBuildIn", QByteArray(1, '\x01')},
    };
    for (const row &r : rows) {
        QByteArray out;
        EXPECT_TRUE(plugin()->get(QLatin1String(r.key), out)) << r.key;
        EXPECT_EQ(out, r.value) << r.key;
        QByteArray again;
        EXPECT_TRUE(query<generic_usage_i>(plugin())->get(QLatin1String(r.key), again));
        EXPECT_EQ(again, r.value) << r.key;
    }
    QByteArray information;
    ASSERT_TRUE(plugin()->get(QStringLiteral("Information"), information));
    const QString text = byte_reader(information).string().value_or(QString());
    EXPECT_TRUE(text.startsWith(QStringLiteral("A macro in gaming mice and keyboards")));

    QByteArray untouched("keep");
    EXPECT_FALSE(plugin()->get(QStringLiteral("version"), untouched));
    EXPECT_FALSE(plugin()->get(QStringLiteral("Available"), untouched)) << "no device is connected";
    EXPECT_EQ(untouched, "keep");
    EXPECT_FALSE(plugin()->trigger(QStringLiteral("AddNewMacro"), {}));
    EXPECT_FALSE(plugin()->set(QStringLiteral("Name"), {}));

    // Mice, keyboards and headsets hold macros, and category 6.
    for (auto [category, holds] : {std::pair{0, true}, {2, true}, {3, false}, {5, false}, {6, true}, {7, false}}) {
        kernel.categories = {{300, u16(3)}, {301, u16(category)}};
        EXPECT_EQ(plugin()->get(QStringLiteral("Available"), untouched), holds) << "category " << category;
    }
    EXPECT_EQ(untouched, "keep");
}

TEST_F(macro_manager, a_macro_handed_over_by_a_module_is_added_later_and_a_malformed_one_never)
{
    start();
    const macro_record record = named(QStringLiteral("Burst"), MACRO_ON_HOLD, 3);
    EXPECT_TRUE(
        plugin()->set(QStringLiteral("AddNewMacro"), make_payload(QStringLiteral("Pad"), macro_record_bytes(record))));
    EXPECT_EQ(library()->find_macro(QStringLiteral("Pad"), QStringLiteral("Burst")), nullptr) << "not during the call";
    run_requests();
    macro_i *added = library()->find_macro(QStringLiteral("Pad"), QStringLiteral("Burst"));
    ASSERT_NE(added, nullptr);
    macro_record stored;
    added->get_record(stored);
    EXPECT_EQ(stored, record);
    EXPECT_EQ(library()->get_group_names().first(), QStringLiteral("Pad")) << "a new group goes first";
    EXPECT_TRUE(kernel.payloads(MSG_MACRO_RECORD_CHANGED).isEmpty()) << "nobody asked for it";

    // A short array fills the start of a blank record.
    const QByteArray head = macro_record_bytes(named(QStringLiteral("Short"))).left(90);
    EXPECT_TRUE(plugin()->set(QStringLiteral("AddNewMacro"), make_payload(QStringLiteral("Pad"), head)));
    run_requests();
    macro_i *short_one = library()->find_macro(QStringLiteral("Pad"), QStringLiteral("Short"));
    ASSERT_NE(short_one, nullptr);
    EXPECT_EQ(short_one->repeat_count(), 1);
    // Three bytes: the repeat count is the blank record's.
    EXPECT_TRUE(plugin()->set(QStringLiteral("AddNewMacro"),
                              make_payload(QStringLiteral("Pad"), QByteArray::fromHex("010100"))));
    run_requests();
    macro_i *unnamed = library()->find_macro(QStringLiteral("Pad"), QString());
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->trigger_mode(), MACRO_ON_HOLD);
    EXPECT_EQ(unnamed->repeat_count(), 1);

    const int macros = int(library()->get_member_names(QStringLiteral("Pad")).size());
    const QByteArray whole = make_payload(QStringLiteral("Pad"), macro_record_bytes(record));
    for (const QByteArray &malformed : {QByteArray(), make_payload(QStringLiteral("Pad")), whole.left(whole.size() - 1),
                                        QByteArray::fromHex("00000010ff")})
        EXPECT_FALSE(plugin()->set(QStringLiteral("AddNewMacro"), malformed)) << malformed.toHex().toStdString();
    run_requests();
    EXPECT_EQ(library()->get_member_names(QStringLiteral("Pad")).size(), macros);
}

TEST_F(macro_manager, a_recorded_macro_asked_for_is_announced_before_the_library_is_saved)
{
    write_library({{game, {named(QStringLiteral("Jump"))}}});
    start();
    const auto file_has = [this](const QString &name) {
        for (const macro_group &g : on_disk())
            for (const macro_record &r : g.macros)
                if (macro_record_name(r) == name)
                    return true;
        return false;
    };
    mgr->add_listener(&listener);
    mgr->add_listener(&listener);
    struct observer : msg_observer_i {
        std::function<void(u32)> seen;
        void *query_interface(const iid &asked) override { return answer_query<msg_observer_i>(this, asked); }
        void release() override {}
        void on_msg_notify(u32 id, QByteArray) override { seen(id); }
    } messages;
    messages.seen = [&](u32 id) {
        log.append(QStringLiteral("message %1, saved %2").arg(id).arg(file_has(QStringLiteral("Dash"))));
    };
    subscribe_messages(&messages, {MSG_MACRO_LIBRARY_CHANGED, MSG_USAGE_EVENT, MSG_MACRO_RECORD_CHANGED});

    mgr->request_add_macro(game, named(QStringLiteral("Dash")), true);
    run_requests();
    unsubscribe_messages(&messages);
    EXPECT_EQ(log, (QStringList{QStringLiteral("macro added Game/Dash"), QStringLiteral("message 94, saved 0"),
                                QStringLiteral("message 91, saved 0"), QStringLiteral("message 14, saved 0")}))
        << "one listener entry, however often it was added";
    EXPECT_TRUE(file_has(QStringLiteral("Dash")));
    EXPECT_EQ(kernel.payloads(MSG_MACRO_RECORD_CHANGED).value(0), make_payload(true, game, QStringLiteral("Dash")));
    EXPECT_EQ(kernel.payloads(MSG_MACRO_LIBRARY_CHANGED).value(0),
              make_payload(quint16(MACRO_CREATED), game, QStringLiteral("Dash")));
    const QByteArray usage = kernel.payloads(MSG_USAGE_EVENT).value(0);
    byte_reader in(usage);
    QStringList fields;
    while (auto text = in.string())
        fields.append(*text);
    EXPECT_EQ(fields, (QStringList{QStringLiteral("Macro_Manager"),
                                   QStringLiteral("click"),
                                   QStringLiteral("Create Macro"),
                                   game,
                                   QStringLiteral("Dash"),
                                   {},
                                   {},
                                   {},
                                   QStringLiteral("Trigger: on press, Recording options: , Stop shortcut: 0, Delays: "
                                                  "custom, Macro delays: 1")}));
    // The shared tree and the page's tree both list it, after the group's first macro.
    EXPECT_EQ(names_in(as_menu(mgr->own_key_menu()->child_at(0))),
              (QStringList{QStringLiteral("Jump"), QStringLiteral("Dash")}));
    key_menu_i *shared_group = as_menu(kernel.macros()->child_at(2));
    EXPECT_EQ(names_in(shared_group), (QStringList{QStringLiteral("Jump"), QStringLiteral("Dash")}));
    mgr->remove_listener(&listener);
    mgr->remove_listener(nullptr);
}

TEST_F(macro_manager, a_new_group_comes_first_everywhere_and_an_existing_name_makes_none)
{
    write_library({{game, {named(QStringLiteral("Jump"))}}});
    start();
    mgr->add_listener(&listener);
    mgr->request_create_group(game);
    run_requests();
    EXPECT_TRUE(kernel.posted.isEmpty());
    EXPECT_TRUE(log.isEmpty());

    mgr->request_create_group(QStringLiteral("game"));
    run_requests();
    EXPECT_EQ(library()->get_group_names(), (QList<QString>{QStringLiteral("game"), game}));
    EXPECT_EQ(group_names(on_disk()), (QStringList{QStringLiteral("game"), game})) << "saved";
    EXPECT_EQ(log, QStringList{QStringLiteral("group added game")});
    EXPECT_EQ(kernel.payloads(MSG_MACRO_LIBRARY_CHANGED),
              QList<QByteArray>{make_payload(quint16(2), QStringLiteral("game"))});
    EXPECT_EQ(names_in(mgr->own_key_menu()), (QStringList{QStringLiteral("game"), game}));
    EXPECT_EQ(names_in(kernel.macros()).mid(2), (QStringList{QStringLiteral("game"), game}));
    key_menu_item_i *shared_new = kernel.macros()->child_at(2);
    EXPECT_TRUE(shared_new->category_mark());
    EXPECT_TRUE(shared_new->is_enabled()) << "an empty new group is listed";
    EXPECT_EQ(shared_new->icon(), QStringLiteral(":/icons/resource/graphic/icons/functions/key-macro.png"));
    EXPECT_FALSE(mgr->own_key_menu()->child_at(0)->category_mark());
    EXPECT_TRUE(mgr->own_key_menu()->child_at(0)->is_enabled());

    // A macro for a group that doesn't exist makes the group first.
    mgr->request_create_empty_macro(QStringLiteral("Fresh"), QStringLiteral("Blank"));
    run_requests();
    EXPECT_EQ(library()->get_group_names().first(), QStringLiteral("Fresh"));
    macro_i *blank = library()->find_macro(QStringLiteral("Fresh"), QStringLiteral("Blank"));
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->entry_count(), 0);
    EXPECT_EQ(names_in(as_menu(kernel.macros()->child_at(2))), QStringList{QStringLiteral("Blank")});
}

TEST_F(macro_manager, a_new_group_comes_before_a_first_group_that_no_name_can_point_at)
{
    key_menu_i *bare = build_default_key_menu({});
    const QString item_name = as_menu(bare->find_child(FUNC_CATEGORY_MACROS))->child_at(1)->name();
    bare->release();
    // An empty name, and the name of one of the shared category's own items.
    for (const QString &first : {QString(), item_name}) {
        SCOPED_TRACE(first.toStdString());
        write_library({{first, {}}, {game, {named(QStringLiteral("Jump"))}}});
        start();
        mgr->request_create_group(QStringLiteral("New"));
        run_requests();
        const QStringList order{QStringLiteral("New"), first, game};
        EXPECT_EQ(library()->get_group_names(), order);
        EXPECT_EQ(names_in(mgr->own_key_menu()), order);
        EXPECT_EQ(names_in(kernel.macros()).mid(2), order);
        mgr.reset();
        kernel.root->release();
        kernel.root = nullptr;
    }
}

TEST_F(macro_manager, copies_renames_and_deletes_follow_the_stored_names)
{
    write_library({{game, {named(QStringLiteral("Jump")), named(QStringLiteral("Run")), named(QStringLiteral("Jump"))}},
                   {QStringLiteral("Other"), {named(QStringLiteral("Walk"))}}});
    start();
    mgr->add_listener(&listener);

    mgr->request_copy_macro(game, QStringLiteral("Jump"), QStringLiteral("Jump 2"));
    // A name is cut at 79 bytes between two characters; the menus and notices use the cut name.
    const QString long_name = QString(78, u'x') + QStringLiteral("\u00e9tail");
    const QString stored = QString(78, u'x');
    mgr->request_rename_macro(game, QStringLiteral("Run"), long_name);
    mgr->request_delete_macro(game, QStringLiteral("Jump"));
    mgr->request_rename_group(QStringLiteral("Other"), game);
    mgr->request_delete_macro(QStringLiteral("None"), QStringLiteral("Walk"));
    run_requests();

    EXPECT_EQ(library()->get_member_names(game),
              (QList<QString>{QStringLiteral("Jump 2"), stored, QStringLiteral("Jump")}))
        << "the copy follows its source; the first of two macros of a name goes";
    EXPECT_EQ(library()->get_group_names(), (QList<QString>{game, game})) << "a rename may repeat a name";
    EXPECT_EQ(names_in(as_menu(mgr->own_key_menu()->child_at(0))),
              (QStringList{QStringLiteral("Jump 2"), stored, QStringLiteral("Jump")}));
    EXPECT_EQ(names_in(as_menu(kernel.macros()->child_at(2))),
              (QStringList{QStringLiteral("Jump 2"), stored, QStringLiteral("Jump")}));
    EXPECT_EQ(
        log, (QStringList{QStringLiteral("macro added Game/Jump 2"), QStringLiteral("macro renamed Game/Run ") + stored,
                          QStringLiteral("macro removed Game/Jump"), QStringLiteral("group renamed Other Game")}));
    EXPECT_EQ(change_kinds(), (QList<u16>{MACRO_CREATED, MACRO_RENAMED, MACRO_DELETED, MACRO_GROUP_RENAMED}));
    EXPECT_EQ(kernel.payloads(MSG_MACRO_LIBRARY_CHANGED).value(1),
              make_payload(quint16(MACRO_RENAMED), game, QStringLiteral("Run"), stored));
    EXPECT_EQ(library()->get_group_members(game).at(1)->group_name(), game);
    EXPECT_EQ(write_macro_file(on_disk()), write_macro_file(mgr->library())) << "every change is saved";

    mgr->request_delete_group(game);
    run_requests();
    EXPECT_EQ(library()->get_group_names(), QList<QString>{game});
    EXPECT_EQ(library()->get_member_names(game), QList<QString>{QStringLiteral("Walk")});
    EXPECT_EQ(names_in(mgr->own_key_menu()), QStringList{game});
    EXPECT_EQ(names_in(kernel.macros()).size(), 3);
    EXPECT_EQ(group_names(on_disk()), QStringList{game});
}

TEST_F(macro_manager, an_import_replaces_by_name_adds_the_rest_last_and_is_saved_at_once)
{
    write_library({{game, {named(QStringLiteral("Jump")), named(QStringLiteral("Run"))}}});
    start();
    mgr->add_listener(&listener);
    const macro_record new_jump = named(QStringLiteral("Jump"), MACRO_TOGGLE, 4);
    const macro_record new_run = named(QStringLiteral("Run"), MACRO_ON_HOLD, 2);
    EXPECT_TRUE(mgr->import_macros(
        {{game, {new_jump, named(QStringLiteral("Crawl")), new_run}},
         {QStringLiteral("Imported"), {named(QStringLiteral("One")), named(QStringLiteral("Two"))}}}));

    EXPECT_EQ(library()->get_member_names(game),
              (QList<QString>{QStringLiteral("Jump"), QStringLiteral("Run"), QStringLiteral("Crawl")}));
    EXPECT_EQ(library()->find_macro(game, QStringLiteral("Jump"))->trigger_mode(), MACRO_TOGGLE);
    EXPECT_EQ(library()->get_group_names(), (QList<QString>{game, QStringLiteral("Imported")}));
    EXPECT_EQ(log, QStringList{QStringLiteral("imported")});
    ASSERT_EQ(change_kinds(), QList<u16>{MACRO_RECORDS_REPLACED}) << "added macros post no kind 4";
    byte_reader in(kernel.payloads(MSG_MACRO_LIBRARY_CHANGED).first());
    in.u16();
    EXPECT_EQ(in.i32(), 1);
    EXPECT_EQ(in.string(), game);
    EXPECT_EQ(in.i32(), 2);
    EXPECT_EQ(in.bytes(), macro_record_bytes(named(QStringLiteral("Jump"))));
    EXPECT_EQ(in.bytes(), macro_record_bytes(new_jump));
    EXPECT_EQ(in.bytes(), macro_record_bytes(named(QStringLiteral("Run"))));
    EXPECT_EQ(in.bytes(), macro_record_bytes(new_run));
    EXPECT_TRUE(in.at_end());

    // Both trees list the new group last; on the page it can be renamed and stays when emptied.
    key_menu_i *own_imported = as_menu(mgr->own_key_menu()->child_at(1));
    EXPECT_EQ(names_in(own_imported), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_TRUE(query<key_menu_item_i>(own_imported)->has_context_menu());
    own_imported->set_enabled_all(false);
    EXPECT_TRUE(query<key_menu_item_i>(own_imported)->is_enabled());
    key_menu_i *shared_imported = as_menu(kernel.macros()->child_at(3));
    EXPECT_EQ(names_in(shared_imported), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(query<key_menu_item_i>(shared_imported)->icon(),
              QStringLiteral("://resource/graphic/icons/functions/key-macro.png"));
    EXPECT_EQ(names_in(as_menu(kernel.macros()->child_at(2))).last(), QStringLiteral("Crawl"));

    // Nothing more happens before the program may be killed: the file already holds the import.
    EXPECT_EQ(write_macro_file(on_disk()), write_macro_file(mgr->library()));
}

TEST_F(macro_manager, an_import_survives_a_kill_right_after_it)
{
    write_library({{game, {named(QStringLiteral("Jump"))}}});
    EXPECT_EXIT(
        {
            macro_mgr_c doomed(folder);
            query<macro_mgr_i>(static_cast<plugin_i *>(&doomed))->init();
            doomed.import_macros({{QStringLiteral("Imported"), {named(QStringLiteral("Kept"))}}});
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const macro_group_list kept = on_disk();
    EXPECT_EQ(group_names(kept), (QStringList{game, QStringLiteral("Imported")}));
    EXPECT_EQ(kept.value(1).macros.value(0), named(QStringLiteral("Kept")));
}

TEST_F(macro_manager, an_edit_is_announced_and_saved_at_once)
{
    write_library({{game, {named(QStringLiteral("Jump"))}}});
    start();
    use_test_page();
    kernel.content.show();
    library()->show_macro_page();
    page->options = {true, false, true, true, true, 3};
    const macro_record old_record = named(QStringLiteral("Jump"));
    const macro_record new_record = named(QStringLiteral("Jump"), 7, 5);
    library()->find_macro(game, QStringLiteral("Jump"))->set_record(new_record);
    mgr->announce_edit(game, old_record, new_record);

    EXPECT_EQ(kernel.payloads(MSG_MACRO_LIBRARY_CHANGED),
              QList<QByteArray>{make_payload(quint16(MACRO_RECORDS_REPLACED), qint32(1), game, qint32(1),
                                             macro_record_bytes(old_record), macro_record_bytes(new_record))});
    EXPECT_EQ(kernel.payloads(MSG_USAGE_EVENT),
              QList<QByteArray>{make_payload(
                  QStringLiteral("Macro_Manager"), QStringLiteral("click"), QStringLiteral("Edit Macro"), game,
                  QStringLiteral("Jump"), QString(), QString(),
                  QStringLiteral("Trigger: on press, Recording options: keyboard, delays, Stop shortcut: 1, Delays: "
                                 "fixed, Macro delays: 3"),
                  QStringLiteral("Trigger: , Recording options: keyboard, delays, Stop shortcut: 1, Delays: fixed, "
                                 "Macro delays: 3"))});
    ASSERT_EQ(on_disk().value(0).macros.size(), 1);
    EXPECT_EQ(on_disk()[0].macros[0], new_record);
}

TEST_F(macro_manager, shows_one_page_and_closes_it_when_no_device_holds_macros)
{
    start();
    library()->show_macro_page();
    EXPECT_EQ(mgr->page(), nullptr) << "no page to make";
    use_test_page();
    kernel.window_open = false;
    library()->show_macro_page();
    EXPECT_EQ(mgr->page(), nullptr) << "the main window is closed";
    kernel.window_open = true;
    kernel.content.setGeometry(0, 0, 1200, 800);
    kernel.content.show();

    const QRect content_rect = kernel.main_widget_rect();
    library()->show_macro_page();
    plugin()->show_page();
    EXPECT_EQ(pages_made, 1);
    ASSERT_EQ(mgr->page(), page);
    EXPECT_EQ(page->parentWidget(), &kernel.content);
    EXPECT_EQ(page->geometry(), content_rect);
    EXPECT_EQ(log, QStringList{QStringLiteral("show main")}) << "shown once, raised again";

    kernel.categories = {{301, u16(1)}};
    kernel.post(MSG_MODULE_UNLOADED, make_payload(qint16(300)));
    EXPECT_TRUE(page->isVisible()) << "a mouse is still connected";
    kernel.categories.clear();
    kernel.post(MSG_MODULE_UNLOADED, make_payload(qint16(301)));
    EXPECT_FALSE(page->isVisible());
    kernel.post(MSG_MODULE_LOADED, make_payload(qint16(301)));
    plugin()->close_page();
    EXPECT_EQ(log, (QStringList{QStringLiteral("show main"), QStringLiteral("fade out")}))
        << "a hidden page is left alone";

    library()->show_new_macro_page();
    plugin()->close_page();
    EXPECT_EQ(log.mid(2), (QStringList{QStringLiteral("show new macro"), QStringLiteral("close")}));

    // A page that goes by itself is forgotten, and the next show makes another.
    delete page;
    EXPECT_EQ(mgr->page(), nullptr);
    library()->show_macro_page();
    EXPECT_EQ(pages_made, 2);

    // Without a page the usage texts name the default options; an unknown trigger names nothing.
    mgr->set_page_factory({});
    delete page;
    EXPECT_EQ(mgr->macro_description(named(QStringLiteral("X"), 7)),
              QStringLiteral("Trigger: , Recording options: , Stop shortcut: 0, Delays: custom, Macro delays: 1"));
    EXPECT_EQ(mgr->main_widget_rect(), kernel.content.geometry());
}

TEST_F(macro_manager, at_its_end_runs_what_was_asked_saves_then_closes_the_page_before_the_menu)
{
    write_library({{game, {named(QStringLiteral("Jump"))}}});
    start(false);
    use_test_page();
    kernel.content.show();
    library()->show_macro_page();
    mgr->add_listener(&listener);

    mgr->request_create_group(QStringLiteral("Late"));
    mgr->request_delete_macro(game, QStringLiteral("Jump"));
    mgr.reset();
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("show main"), QStringLiteral("group added Late"), QStringLiteral("refresh 1"),
                           QStringLiteral("macro removed Game/Jump"), QStringLiteral("macro deleted Game/Jump"),
                           QStringLiteral("manager gone, file: Late,Game"), QStringLiteral("close"),
                           QStringLiteral("page deleted, menu alive")}));
    ASSERT_EQ(on_disk().size(), 2);
    EXPECT_TRUE(on_disk()[1].macros.isEmpty());
    EXPECT_EQ(kernel.subscribers_total(), 0);
}

TEST_F(macro_manager, at_its_end_deletes_no_page_that_went_as_it_closed)
{
    start(false);
    use_test_page();
    kernel.content.show();
    library()->show_macro_page();
    ASSERT_NE(page, nullptr);
    page->delete_on_close = true;
    mgr.reset();
    EXPECT_EQ(log, (QStringList{QStringLiteral("show main"), QStringLiteral("close"),
                                QStringLiteral("page deleted, menu alive")}));
}
