// The main window's switching between the main page and the pages of device modules.
#include "kernel/kernel_fixture.h"
#include "mainwindow/fake_modules.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "mainwindow/title_bar/notify_center_btn.h"
#include "rig/message_recorder.h"
#include "rig/wait.h"
#include "shared/message_ids.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QStackedWidget>

namespace {

/// The kernel that the form asks for its module manager.
class modules_kernel : public module_mgr_owner_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<module_mgr_owner_i>(this, asked); }
    void release() override {}
    module_mgr_i *module_mgr() override { return &modules; }

    fake_modules modules;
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
        form = std::make_unique<orvex_kernel_fm_c>(&fakes);
        form->show();
        pages = form->findChild<QStackedWidget *>(QStringLiteral("wg_tabwidget"));
        bookmarks = form->findChild<zorvik_tab_c *>(QStringLiteral("buttons_tab"));
    }
    void TearDown() override
    {
        form.reset();
        kernel_fixture::TearDown();
    }

    fake_module &module(u16 type) { return *fakes.modules.modules[type]; }
    QString page() const { return pages->currentWidget()->objectName(); }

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
    form->show_device_page(mouse, 0);
    module(mouse).may_leave = false;
    form->back_to_main_page();
    EXPECT_EQ(page(), QStringLiteral("tab_device_widget"));
    EXPECT_EQ(form->shown_device_type(), mouse);

    module(mouse).may_leave = true;
    form->back_to_main_page();
    EXPECT_EQ(page(), QStringLiteral("tab_layout_widget"));
    EXPECT_EQ(form->shown_device_type(), 0);
    EXPECT_EQ(module(mouse).calls.last(), QStringLiteral("hide"));
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("btn_back"))->isVisible());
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
