// The main window with the real kernel.
#include "kernel/kernel_fixture.h"
#include "mainwindow/title_bar/notify_center_btn.h"
#include "rig/message_recorder.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "shared/message_ids.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_colorize_button.h"

#include <QAbstractButton>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>

namespace {

class main_form : public kernel_fixture {
protected:
    main_form() : kernel_fixture(true) {}

    orvex_kernel_fm_c *open()
    {
        kernel->show_main_window();
        return kernel->main_form();
    }
};

} // namespace

TEST_F(main_form, opens_answers_the_kernel_and_goes_when_closed)
{
    EXPECT_FALSE(kernel->has_main_window());
    EXPECT_EQ(kernel->overlay_host(true), nullptr);
    EXPECT_EQ(kernel->main_widget_rect(), QRect(0, 0, 800, 600));
    EXPECT_EQ(kernel->main_frame_size(), QSize(100, 100));
    QByteArray geometry;
    EXPECT_FALSE(kernel->get(QStringLiteral("ControlButtonsGeometry"), geometry));

    rig::message_recorder messages({MSG_MAIN_WINDOW_READY, MSG_NOTIFICATION_REFRESH});
    QPointer<orvex_kernel_fm_c> form = open();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvane Orvex II"));
    EXPECT_EQ(form->size(), QSize(1200, 768));
    EXPECT_EQ(form->minimumSize(), QSize(1024, 768));
    EXPECT_EQ(kernel->main_widget(), form->findChild<QWidget *>(QStringLiteral("wg_overlay")));
    EXPECT_EQ(kernel->module_content_widget(), form->findChild<QWidget *>(QStringLiteral("wg_module_content")));
    ASSERT_TRUE(kernel->get(QStringLiteral("ControlButtonsGeometry"), geometry));
    QRect controls;
    QDataStream stream(&geometry, QIODevice::ReadOnly);
    stream >> controls;
    EXPECT_EQ(controls, form->findChild<QWidget *>(QStringLiteral("wg_controls"))->geometry());
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_MAIN_WINDOW_READY) == 1; }));

    EXPECT_EQ(kernel->overlay_host(false), nullptr) << "a close never creates a host";
    EXPECT_NE(kernel->overlay_host(true), nullptr);
    EXPECT_EQ(kernel->overlay_host(false), kernel->overlay_host(true));

    kernel->show_main_window(); // a second start shows the same window
    EXPECT_EQ(kernel->main_form(), form.data());

    kernel->close_main_window();
    EXPECT_FALSE(kernel->has_main_window());
    ASSERT_TRUE(rig::wait_until([&] { return form.isNull(); }));
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_NOTIFICATION_REFRESH) == 1; }));

    auto *again = open();
    ASSERT_NE(again, nullptr);
    auto *pages = again->findChild<QStackedWidget *>(QStringLiteral("wg_tabwidget"));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tab_layout_widget"));
    EXPECT_EQ(again->shown_device_type(), 0);
}

TEST_F(main_form, closing_with_overlays_open_leaves_nothing_behind)
{
    auto *form = open();
    auto *host = kernel->overlay_host(true);
    QPointer<QLabel> first = new QLabel(QStringLiteral("first")), second = new QLabel(QStringLiteral("An overlay"));
    second->setAlignment(Qt::AlignCenter);
    second->setStyleSheet(QStringLiteral("color: white;"));
    host->show_form(first, 0.9);
    host->show_form(second, 0.3);
    QPointer<QWidget> host_widget =
        kernel->main_widget()->parentWidget()->findChild<QWidget *>(QStringLiteral("overlay_fm_c"));
    ASSERT_TRUE(host_widget);
    EXPECT_EQ(host_widget->size(), kernel->main_widget()->parentWidget()->size()) << "covers the content";
    EXPECT_TRUE(form->findChild<QWidget *>(QStringLiteral("wg_title_bar_area"))->isVisible())
        << "the window buttons stay usable";
    rig::save_screenshot(form->grab(), QStringLiteral("main_window_overlay_host"));
    QPointer<QWidget> closing = form;
    kernel->close_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return closing.isNull(); }));
    EXPECT_TRUE(host_widget.isNull());
    EXPECT_TRUE(first.isNull() && second.isNull()) << "forms still in the host die with the window";
    EXPECT_EQ(kernel->overlay_host(false), nullptr);
    ASSERT_NE(open(), nullptr);
}

namespace {

/// The outside login service, counting the calls of the objects made for the main window.
struct login_calls {
    static inline std::vector<QString> calls;
};

struct fake_login_service : login_service_i {
    void *query_interface(const iid &asked) override { return answer_query<login_service_i>(this, asked); }
    void release() override
    {
        login_calls::calls.push_back(QStringLiteral("release"));
        delete this;
    }
    void logout() override { login_calls::calls.push_back(QStringLiteral("logout")); }
    void login(u32 first, u32 second) override
    {
        login_calls::calls.push_back(QStringLiteral("login %1 %2").arg(first).arg(second, 0, 16));
    }
};

} // namespace

TEST_F(main_form, the_hidden_account_buttons_call_a_login_service_made_for_each_call)
{
    auto *form = open();
    auto *logout = form->findChild<QAbstractButton *>(QStringLiteral("btn_send_logout"));
    auto *login = form->findChild<QAbstractButton *>(QStringLiteral("btn_send_login"));
    ASSERT_TRUE(logout && login);
    EXPECT_FALSE(logout->isVisible());
    login->click(); // no library offers the service: nothing happens
    EXPECT_TRUE(login_calls::calls.empty());
    comp_creator()->register_creator([]() -> interface_i * { return new fake_login_service; },
                                     comp_type::login_service);
    logout->click();
    login->click();
    comp_creator()->unregister_creator(comp_type::login_service);
    EXPECT_EQ(login_calls::calls,
              (std::vector<QString>{QStringLiteral("logout"), QStringLiteral("release"),
                                    QStringLiteral("login 0 ffffffff"), QStringLiteral("release")}));
}

TEST_F(main_form, the_maximise_button_follows_the_window_state)
{
    auto *form = open();
    auto *button = form->findChild<zorvik_colorize_button_c *>(QStringLiteral("btn_maximized"));
    // The pictures as the toolkit loads them: at a scale factor of 2, their doubled forms.
    const QImage maximize =
        kit::picture(QStringLiteral(":/resource/graphic/windows_control/win-maximize.png")).toImage();
    const QImage restore = kit::picture(QStringLiteral(":/resource/graphic/windows_control/win-custom.png")).toImage();
    ASSERT_FALSE(maximize.isNull());
    ASSERT_FALSE(restore.isNull());
    ASSERT_NE(maximize, restore);
    EXPECT_EQ(button->pixmap().toImage(), maximize.convertToFormat(button->pixmap().toImage().format()));

    rig::message_recorder messages({MSG_MAIN_WINDOW_RESIZED, MSG_MAIN_WINDOW_MINIMIZED});
    form->on_btn_maximized_clicked();
    ASSERT_TRUE(rig::wait_until([&] { return form->windowState() == Qt::WindowMaximized; }));
    EXPECT_EQ(button->pixmap().toImage(), restore.convertToFormat(button->pixmap().toImage().format()));
    form->on_btn_maximized_clicked();
    ASSERT_TRUE(rig::wait_until([&] { return form->windowState() == Qt::WindowNoState; }));
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_MAIN_WINDOW_RESIZED) >= 2; }));
    EXPECT_EQ(messages.count(MSG_MAIN_WINDOW_MINIMIZED), 0);

    form->retranslate(0);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Maximize")) << "a language change gives title case";

    form->on_btn_minimized_clicked();
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_MAIN_WINDOW_MINIMIZED) == 1; }));
    form->on_btn_maximized_clicked();
    EXPECT_EQ(form->windowState(), Qt::WindowMinimized) << "a minimised window stays so";
}

TEST_F(main_form, the_bell_shows_the_count_and_opens_the_panel_only_without_an_overlay)
{
    {
        notify_center_btn_c fresh;
        EXPECT_EQ(fresh.badge_radius(), 4.0) << "a new bell's badge starts at 4, and shrinks as it shows its count";
    }
    auto *form = open();
    auto *bell = form->bell();
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->parentWidget()->objectName(), QStringLiteral("wg_notification_btn"));
    for (const auto &[count, resting, hovered] :
         {std::tuple{0, 2.0, 3.0}, std::tuple{3, 6.0, 7.0}, std::tuple{9, 6.0, 7.0}, std::tuple{12, 2.0, 3.0}}) {
        EXPECT_EQ(notify_center_btn_c::radius_for(count, false), resting) << count;
        EXPECT_EQ(notify_center_btn_c::radius_for(count, true), hovered) << count;
    }
    kernel->set_bell_count(3);
    EXPECT_EQ(bell->count(), 3);
    ASSERT_TRUE(rig::wait_until([&] { return bell->badge_radius() == 6.0; })) << "the badge grows to its size";

    auto *centre = kernel->notification_center();
    ASSERT_NE(centre, nullptr);
    QWidget overlay;
    kernel->overlay_host(true)->show_form(&overlay, 0.9);
    bell->click();
    EXPECT_FALSE(centre->is_panel_visible()) << "not over an overlay";
    kernel->overlay_host(false)->close_form(&overlay);
    ASSERT_TRUE(rig::wait_until([&] { return kernel->overlay_host(false) == nullptr; }));
    centre->add_notification(301, MSG_NOTIFICATION_REFRESH, QStringLiteral("Firmware 1.2 is ready"),
                             QStringLiteral("Your mouse can be updated."), 0, QStringLiteral("Update now"), {});
    EXPECT_EQ(bell->count(), 1) << "the centre's own count";
    bell->click();
    EXPECT_TRUE(centre->is_panel_visible());
    QPointer<QWidget> panel = form->findChild<QWidget *>(QStringLiteral("notification_panel"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(bell->count(), 0) << "what the panel shows counts as seen";
    rig::save_screenshot(form->grab(), QStringLiteral("main_window_notification_panel"));
    bell->click();
    EXPECT_FALSE(centre->is_panel_visible());
    EXPECT_TRUE(rig::wait_until([&] { return panel.isNull(); }));
}

TEST_F(main_form, a_page_of_a_module_that_is_not_there_keeps_the_main_page)
{
    auto *form = open();
    auto *pages = form->findChild<QStackedWidget *>(QStringLiteral("wg_tabwidget"));
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(301), qint16(3)));
    rig::message_recorder later({MSG_MAIN_WINDOW_RESIZED});
    post_message(MSG_MAIN_WINDOW_RESIZED);
    ASSERT_TRUE(rig::wait_until([&] { return later.count(MSG_MAIN_WINDOW_RESIZED) >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tab_layout_widget"));
    EXPECT_EQ(form->shown_device_type(), 0);
    EXPECT_FALSE(form->findChild<QWidget *>(QStringLiteral("btn_back"))->isVisible());
}
