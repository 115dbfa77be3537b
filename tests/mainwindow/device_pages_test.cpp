// The main window's switching between the main page and the pages of device modules.
#include "kernel/kernel_fixture.h"
#include "mainwindow/banner/banner_bar.h"
#include "mainwindow/fake_modules.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "mainwindow/title_bar/notify_center_btn.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/wait.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_interfaces.h"
#include "shared/update_interfaces.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QStackedWidget>

namespace {

/// A plug-in with a side-bar button that writes down its pages' opening and closing.
class fake_plugin : public plugin_i {
public:
    explicit fake_plugin(u16 id) : m_id(id) {}
    void *query_interface(const iid &asked) override { return answer_query<plugin_i>(this, asked); }
    void release() override {}
    void init() override {}
    u16 plugin_id() override { return m_id; }
    void show_page() override { calls.append(QStringLiteral("show")); }
    void close_page() override { calls.append(QStringLiteral("close")); }
    bool get(QString key, QByteArray &out) override
    {
        if (key == u"Name")
            out = make_payload(name);
        else if (key == u"ToolBarIcon")
            out = make_payload(QStringLiteral(":/resource/graphic/settings/back_normal.png"));
        return key == u"Name" || key == u"ToolBarIcon" || key == u"Available";
    }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    u16 m_id;
    QString name = QStringLiteral("quick  DECK");
    QStringList calls;
};

class fake_plugins : public plugin_mgr_i, public generic_usage_i {
public:
    void *query_interface(const iid &asked) override
    {
        if (asked == generic_usage_i::id)
            return static_cast<generic_usage_i *>(this);
        return answer_query<plugin_mgr_i>(this, asked);
    }
    void release() override {}
    QList<u16> plugin_ids() override { return {1, 2}; }
    void plugins(QList<plugin_i *> &out) override { out = {&first, &second}; }
    plugin_i *plugin(u16 id) override { return id == 1 ? &first : id == 2 ? &second : nullptr; }
    void show_manager_page() override { ++manager_pages; }
    bool get(QString key, QByteArray &out) override
    {
        if (key != u"Available")
            return false;
        out = make_payload(available);
        return true;
    }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    fake_plugin first{1}, second{2};
    bool available = false;
    int manager_pages = 0;
};

/// A page of the settings window, known by its id.
class fake_page : public general_settings_i {
public:
    explicit fake_page(unsigned id) : m_id(id) {}
    void *query_interface(const iid &asked) override { return answer_query<general_settings_i>(this, asked); }
    void release() override {}
    unsigned get_page_id() override { return m_id; }
    QString get_title() override { return QStringLiteral("PAGE %1").arg(m_id); }
    QString get_icon_path() override { return QStringLiteral(":/resource/graphic/settings/back_normal.png"); }
    int get_section_count() override { return 0; }
    QString get_section_title(unsigned) override { return {}; }
    int get_section_position(unsigned) override { return 0; }
    void show_form(QWidget *) override {}
    void close_form() override {}

private:
    unsigned m_id;
};

/// The settings window's manager, writing down what it is asked to show.
class fake_settings : public general_settings_mgr_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<general_settings_mgr_i>(this, asked); }
    void release() override {}
    int page_count() override { return int(pages.size()); }
    general_settings_i *page_at(int index) override
    {
        return index >= 0 && index < page_count() ? pages[std::size_t(index)] : nullptr;
    }
    general_settings_i *find_page(unsigned) override { return nullptr; }
    void show_settings(unsigned index) override { calls.append(QStringLiteral("show %1").arg(index)); }
    void refresh_sections() override {}
    void close_window() override { calls.append(QStringLiteral("close")); }

    std::vector<general_settings_i *> pages;
    QStringList calls;
};

class fake_updater : public auto_updater_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<auto_updater_i>(this, asked); }
    void release() override {}
    void search_update(bool) override {}
    void start_download() override {}
    bool start_update() override { return ++updates > 0; }
    bool has_update() override { return false; }
    bool is_downloading() override { return false; }
    bool is_searching() override { return false; }
    bool check_packages() override { return false; }
    void cancel_download() override {}
    QDateTime last_search_time() override { return {}; }

    int updates = 0;
};

/// The kernel that the form asks for its module and plug-in managers, settings window and
/// update client.
class modules_kernel : public module_mgr_owner_i,
                       public plugin_mgr_owner_i,
                       public general_settings_mgr_owner_i,
                       public auto_updater_owner_i {
public:
    void *query_interface(const iid &asked) override
    {
        if (asked == plugin_mgr_owner_i::id)
            return static_cast<plugin_mgr_owner_i *>(this);
        if (asked == general_settings_mgr_owner_i::id)
            return static_cast<general_settings_mgr_owner_i *>(this);
        if (asked == auto_updater_owner_i::id)
            return static_cast<auto_updater_owner_i *>(this);
        return answer_query<module_mgr_owner_i>(this, asked);
    }
    void release() override {}
    module_mgr_i *module_mgr() override { return &modules; }
    plugin_mgr_i *plugin_mgr() override { return &plugins; }
    general_settings_mgr_i *general_settings_mgr() override { return settings_present ? &settings : nullptr; }
    auto_updater_i *auto_updater() override { return &updater; }

    fake_modules modules;
    fake_plugins plugins;
    fake_settings settings;
    bool settings_present = true;
    fake_updater updater;
};

constexpr u16 mouse = 301, keyboard = 302;

class device_pages : public kernel_fixture {
protected:
    device_pages() : kernel_fixture(true) {}

    void SetUp() override
    {
        kernel_fixture::SetUp();
        // Bookmarks take only pictures that are there.
        const QString icon = QStringLiteral(":/resource/graphic/settings/back_normal.png");
        fakes.modules.plug(mouse, 1);
        fakes.modules.plug(keyboard, 2);
        fakes.modules.modules[mouse]->marks = {{1, icon}, {2, icon}, {3, icon}, {4, icon}};
        fakes.modules.modules[mouse]->tooltips = {{2, QStringLiteral("button  ASSIGNMENT")}};
        fakes.modules.modules[keyboard]->marks = {{7, icon}, {8, icon}};
        form = std::make_unique<orvex_kernel_fm_c>(static_cast<module_mgr_owner_i *>(&fakes));
        form->show();
        pages = form->findChild<QStackedWidget *>(QStringLiteral("wg_tabwidget"));
        bookmarks = form->findChild<zorvik_tab_c *>(QStringLiteral("buttons_tab"));
    }
    void TearDown() override
    {
        form.reset();
        // Tiles that no page took in are the modules' own.
        for (auto &[type, made] : fakes.modules.modules)
            delete made->m_tile.data();
        kernel_fixture::TearDown();
    }

    fake_module &module(u16 type) { return *fakes.modules.modules[type]; }
    QString page() const { return pages->currentWidget()->objectName(); }
    QWidget *side_bar() const { return form->findChild<QWidget *>(QStringLiteral("wg_controls")); }
    /// The side bar's buttons from the top down.
    QList<zorvik_colorize_button_c *> side_bar_buttons() const
    {
        auto list = side_bar()->findChildren<zorvik_colorize_button_c *>(Qt::FindDirectChildrenOnly);
        std::sort(list.begin(), list.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        return list;
    }

    modules_kernel fakes;
    std::unique_ptr<orvex_kernel_fm_c> form;
    QStackedWidget *pages = nullptr;
    zorvik_tab_c *bookmarks = nullptr;
};

} // namespace

TEST_F(device_pages, a_straight_switch_takes_the_bookmarks_of_the_new_device)
{
    form->show_device_page(mouse, 3);
    EXPECT_EQ(page(), QStringLiteral("tab_device_widget"));
    EXPECT_EQ(form->shown_device_type(), mouse);
    EXPECT_EQ(module(mouse).calls, QStringList{QStringLiteral("show 3")});
    EXPECT_EQ(bookmarks->tab_count(), 4);
    EXPECT_EQ(bookmarks->height(), 192);
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("btn_back"))->isVisible());

    form->show_device_page(keyboard, 0);
    EXPECT_EQ(module(mouse).calls.last(), QStringLiteral("hide"));
    EXPECT_EQ(module(keyboard).calls, QStringList{QStringLiteral("show 0")});
    EXPECT_EQ(bookmarks->tab_count(), 2) << "not the mouse's four";
    EXPECT_EQ(bookmarks->height(), 96);
    EXPECT_EQ(bookmarks->current_tab(), 0);
}

TEST_F(device_pages, a_module_that_may_not_be_left_keeps_its_page)
{
    program_log().open(data_dir(), QStringLiteral("OrvexII"));
    form->show_device_page(mouse, 0);
    module(mouse).may_leave = false;
    form->back_to_main_page();
    EXPECT_EQ(page(), QStringLiteral("tab_device_widget"));
    EXPECT_EQ(form->shown_device_type(), mouse);
    EXPECT_TRUE(rig::log_text(program_log().folder())
                    .contains(QStringLiteral("Back to main page's button is clicked, but %1 needs to do something!")
                                  .arg(get_dll_version(mouse))))
        << "the line names the module's installed version";

    module(mouse).may_leave = true;
    form->back_to_main_page();
    EXPECT_EQ(page(), QStringLiteral("tab_layout_widget"));
    EXPECT_EQ(form->shown_device_type(), 0);
    EXPECT_EQ(module(mouse).calls.last(), QStringLiteral("hide"));
    auto *back = form->findChild<QWidget *>(QStringLiteral("btn_back"));
    EXPECT_TRUE(back->isVisible()) << "the back button fades out first";
    EXPECT_TRUE(rig::wait_until([&] { return !back->isVisible(); }));
}

TEST_F(device_pages, every_change_of_page_fades_the_banner_bar_in_again)
{
    banner_bar_c *bar = form->banner_bar();
    banner_info banner;
    banner.title = QStringLiteral("New firmware");
    banner.end_time = QDateTime::currentDateTimeUtc().addDays(1);
    bar->set_banners({banner}, QDateTime::currentDateTimeUtc());
    auto *fade = bar->findChild<QPropertyAnimation *>();
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return fade->state() == QAbstractAnimation::Stopped; }));
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->opacity(), 1.0);

    form->show_device_page(mouse, 0);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running) << "to the device page";
    ASSERT_TRUE(rig::wait_until([&] { return fade->state() == QAbstractAnimation::Stopped; }));
    form->back_to_main_page();
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running) << "back to the main page";
    EXPECT_LT(effect->opacity(), 1.0);
}

TEST_F(device_pages, devices_that_come_and_go_ask_for_a_new_layout_unless_their_module_is_busy)
{
    // The simulated mouse and keyboard: 0x3a17 with 0x1001 and 0x1002.
    const auto device = [](quint16 pid) { return make_payload(qint16(0x3a17), qint16(pid)); };
    rig::message_recorder seen({MSG_DEVICE_CONNECTED, MSG_DEVICE_DISCONNECTED});
    ASSERT_TRUE(rig::wait_until([&] { return !form->relayout_pending(); }));
    module(mouse).state = 6;
    post_message(MSG_DEVICE_CONNECTED, device(0x1001));
    ASSERT_TRUE(rig::wait_until([&] { return seen.count(MSG_DEVICE_CONNECTED) == 1; }));
    QCoreApplication::sendPostedEvents(form.get(), 0);
    EXPECT_FALSE(form->relayout_pending()) << "a busy module's device changes nothing";

    for (const u32 msg_id : {MSG_DEVICE_DISCONNECTED, MSG_DEVICE_UNSUPPORTED}) {
        post_message(msg_id, device(0x1002));
        ASSERT_TRUE(rig::wait_until([&] { return form->relayout_pending(); })) << msg_id;
        ASSERT_TRUE(rig::wait_until([&] { return !form->relayout_pending(); })) << "laid out after " << msg_id;
    }
}

TEST_F(device_pages, follow_the_messages_of_the_modules)
{
    rig::message_recorder seen({MSG_MODULE_LAYOUT_CHANGED});
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(mouse)));
    ASSERT_TRUE(rig::wait_until([&] { return form->shown_device_type() == mouse; }));
    EXPECT_EQ(module(mouse).calls, QStringList{QStringLiteral("show 0")}) << "a type alone shows page 0";
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(mouse), qint16(2)));

    post_message(MSG_MODULE_STATE_CHANGED, make_payload(qint16(mouse), qint16(keyboard)));
    post_message(MSG_MODULE_LAYOUT_CHANGED, make_payload(qint16(keyboard), qint16(3)));
    ASSERT_TRUE(rig::wait_until([&] { return seen.count(MSG_MODULE_LAYOUT_CHANGED) == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(module(mouse).calls, QStringList{QStringLiteral("show 0")}) << "the shown type is not shown again";
    EXPECT_EQ(form->shown_device_type(), keyboard);
    EXPECT_EQ(bookmarks->current_tab(), 2) << "bookmark 3 is the third";

    post_message(MSG_MODULE_PAGE_CLOSED, make_payload(qint16(keyboard)));
    ASSERT_TRUE(rig::wait_until([&] { return form->shown_device_type() == 0; }));
    EXPECT_EQ(page(), QStringLiteral("tab_layout_widget"));
}

TEST_F(device_pages, a_busy_module_holds_the_window_open)
{
    auto *close = form->findChild<QWidget *>(QStringLiteral("btn_close"));
    rig::message_recorder seen({MSG_MODULE_REQUEST});
    for (const u16 state : {6, 1, 6, 0}) {
        module(keyboard).state = state;
        const int before = seen.count(MSG_MODULE_REQUEST);
        post_message(MSG_MODULE_REQUEST);
        ASSERT_TRUE(rig::wait_until([&] { return seen.count(MSG_MODULE_REQUEST) > before; }));
        QCoreApplication::processEvents();
        const bool busy = state == 6;
        EXPECT_EQ(close->isEnabled(), !busy) << state;
        EXPECT_EQ(form->bell()->isEnabled(), !busy) << state;
        EXPECT_EQ(form->close_tooltip()->hover_mode(), busy) << "the hint shows on hover only while busy";
    }

    module(keyboard).state = 3;
    form->show_device_page(keyboard, 0);
    EXPECT_EQ(page(), QStringLiteral("tab_device_widget"));
    EXPECT_TRUE(module(keyboard).calls.isEmpty()) << "a module that is not ready shows nothing";
}

TEST_F(device_pages, the_bell_badge_of_a_new_window_shrinks_without_a_notification_centre)
{
    // This kernel has no notification centre, so nothing else ever gives the bell a count.
    ASSERT_TRUE(rig::wait_until([&] { return form->bell()->badge_radius() == 2.0; })) << "from 4 to the size of none";
    EXPECT_EQ(form->bell()->count(), 0);
}

TEST_F(device_pages, the_side_bar_offers_plugins_only_while_their_manager_is_available)
{
    fake_page general(0);
    fakes.settings.pages = {&general};
    form->build_side_bar();
    ASSERT_EQ(side_bar_buttons().size(), 1) << "the page's alone";
    EXPECT_EQ(side_bar()->height(), 52);

    fakes.plugins.available = true;
    form->build_side_bar();
    const auto list = side_bar_buttons();
    ASSERT_EQ(list.size(), 4) << "the manager's, one for each plug-in and the page's";
    EXPECT_EQ(list[1]->toolTip(), QStringLiteral("Quick Deck"));
    EXPECT_EQ(list[3]->property("GeneralSettingID").toInt(), 0);
    EXPECT_EQ(side_bar()->height(), 4 * 52);
    list[0]->click();
    EXPECT_EQ(fakes.plugins.manager_pages, 1);
    list[2]->click();
    EXPECT_EQ(fakes.plugins.first.calls, QStringList{QStringLiteral("close")});
    EXPECT_EQ(fakes.plugins.second.calls, QStringList{QStringLiteral("show")});
}

TEST_F(device_pages, without_a_settings_page_the_side_bar_stays_as_it_was)
{
    fakes.plugins.available = true;
    form->build_side_bar();
    EXPECT_TRUE(side_bar_buttons().isEmpty()) << "a window without settings pages builds no column at all";

    fake_page general(0);
    fakes.settings.pages = {&general};
    form->build_side_bar();
    const auto built = side_bar_buttons();
    ASSERT_EQ(built.size(), 4);
    // No settings window at all, then one without a page: the plug-ins' change shows nowhere.
    fakes.plugins.available = false;
    for (const bool window : {false, true}) {
        fakes.settings.pages.clear();
        fakes.settings_present = window;
        form->build_side_bar();
        EXPECT_EQ(side_bar_buttons(), built) << window;
        EXPECT_EQ(side_bar()->height(), 4 * 52) << window;
    }
    // A language change still gives the buttons that stay their new names.
    fakes.plugins.first.name = QStringLiteral("sonic  BRIDGE");
    form->retranslate(0);
    EXPECT_EQ(side_bar_buttons(), built);
    EXPECT_EQ(built[1]->toolTip(), QStringLiteral("Sonic Bridge"));
}

TEST_F(device_pages, the_settings_pages_open_from_their_buttons_and_from_messages)
{
    rig::message_recorder settled({MSG_MAIN_WINDOW_RESIZED});
    // Messages arrive in order: once a later one is seen, the earlier ones were handled.
    const auto after_messages = [&] {
        const int seen = settled.count(MSG_MAIN_WINDOW_RESIZED);
        post_message(MSG_MAIN_WINDOW_RESIZED);
        EXPECT_TRUE(rig::wait_until([&] { return settled.count(MSG_MAIN_WINDOW_RESIZED) > seen; }));
        QCoreApplication::processEvents();
    };
    // Without a page of the wanted id nothing at all happens.
    post_message(MSG_SHOW_MAIN_WINDOW);
    post_message(MSG_INSTALL_UPDATES);
    after_messages();
    EXPECT_TRUE(fakes.settings.calls.isEmpty());
    EXPECT_EQ(fakes.updater.updates, 0);

    fake_page help(2), general(0), devices(1);
    fakes.settings.pages = {&help, &general, &devices};
    fakes.plugins.available = true;
    form->build_side_bar();
    const auto list = side_bar_buttons();
    ASSERT_EQ(list.size(), 6) << "the manager's, two plug-ins' and three pages'";
    EXPECT_EQ(list[3]->property("index").toInt(), 0);
    EXPECT_EQ(list[3]->property("GeneralSettingID").toInt(), 2);
    EXPECT_EQ(list[4]->toolTip(), QStringLiteral("Page 0"));
    EXPECT_EQ(side_bar()->height(), 6 * 52);
    list[5]->click();
    EXPECT_EQ(fakes.settings.calls, QStringList{QStringLiteral("show 2")});
    EXPECT_EQ(fakes.plugins.first.calls, QStringList{QStringLiteral("close")}) << "the plug-ins' pages close";
    list[1]->click();
    EXPECT_EQ(fakes.settings.calls.last(), QStringLiteral("close")) << "a plug-in's page closes the window";

    fakes.settings.calls.clear();
    post_message(MSG_SHOW_MAIN_WINDOW);
    post_message(MSG_OPEN_HELP_PAGE);
    post_message(MSG_INSTALL_UPDATES);
    ASSERT_TRUE(rig::wait_until([&] { return fakes.settings.calls.size() == 3; }));
    EXPECT_EQ(fakes.settings.calls,
              (QStringList{QStringLiteral("show 1"), QStringLiteral("show 0"), QStringLiteral("show 1")}));
    EXPECT_EQ(fakes.updater.updates, 1) << "installing follows the general page";
}
