// The notification manager in the real kernel: what a search brings, the flags, the overlays and
// what stays stored.
#include "kernel/kernel_fixture.h"
#include "rig/content_server.h"
#include "rig/message_recorder.h"
#include "rig/pictures.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "server/campaigns/campaign_fetch.h"
#include "server/notifications/server_notification.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>

namespace {

notification_info notice(qint32 id, const QString &title, bool activity = false)
{
    notification_info n;
    n.id = id;
    n.title = title;
    n.description =
        QStringLiteral("What is new in %1. <a href=\"https://news.test/%2\">Read on</a>").arg(title).arg(id);
    n.start_time = QDateTime::currentDateTimeUtc().addDays(-1);
    n.end_time = QDateTime::currentDateTimeUtc().addDays(1);
    if (activity) {
        n.img_url = QStringLiteral("https://cdn.invalid/%1.png").arg(id);
        n.link = QStringLiteral("https://news.test/%1").arg(id);
    }
    return n;
}

class notifications : public kernel_fixture {
protected:
    notifications() : kernel_fixture(true)
    {
        for (const QString &name : {raw_notifications_file, activity_notifications_file})
            QFile::remove(setting_dir() + name);
    }

    void TearDown() override
    {
        manager.reset();
        kernel_fixture::TearDown();
    }
    void start() { manager = std::make_unique<server_notification_c>(); }
    void search(const notification_map &received)
    {
        manager->update_notifications(received);
        manager->show_activity_notifications();
    }
    template <class F>
    F *shown() const
    {
        auto *form = kernel->main_form();
        auto *found = form ? form->findChild<F *>() : nullptr;
        return found && found->isVisible() ? found : nullptr;
    }
    template <class F>
    static void faded_in(F *form)
    {
        ASSERT_TRUE(rig::wait_until([&] {
            return form->fade_animation()->state() == QAbstractAnimation::Stopped &&
                   form->fade_effect()->opacity() == 1.0;
        }));
    }
    template <class F>
    void close(bool tick)
    {
        QPointer<F> form = shown<F>();
        ASSERT_TRUE(form);
        faded_in(form.data());
        if (tick)
            form->template findChild<QCheckBox *>(QStringLiteral("cb_show_again"))->click();
        form->close_overlay();
        ASSERT_TRUE(rig::wait_until([&] { return form.isNull(); }));
    }
    static QStringList titles(QWidget *form)
    {
        QStringList found;
        for (int i = 0;; ++i) {
            auto *label = form->findChild<QLabel *>(QStringLiteral("lb_title_page_%1").arg(i));
            if (!label)
                return found;
            found.append(label->text());
        }
    }

    std::unique_ptr<server_notification_c> manager;
};

} // namespace

TEST_F(notifications, a_search_queues_the_activities_and_later_the_plain_notices)
{
    kernel->show_main_window();
    start();
    rig::message_recorder messages({MSG_NOTIFICATIONS_UPDATED});
    notification_info later = notice(3, QStringLiteral("not yet started"));
    later.start_time = QDateTime::currentDateTimeUtc().addDays(1);
    later.end_time = QDateTime::currentDateTimeUtc().addDays(2);
    notification_info picture_only = notice(4, QStringLiteral("picture only"));
    picture_only.img_url = QStringLiteral("https://cdn.invalid/4.png");
    notification_info ended = notice(5, QStringLiteral("ended"));
    ended.end_time = QDateTime::currentDateTimeUtc().addDays(-1);
    search({{1,
             {notice(1, QStringLiteral("firmware")), notice(2, QStringLiteral("tournament"), true), later, picture_only,
              ended}}});
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_NOTIFICATIONS_UPDATED) == 1; }));
    EXPECT_EQ(load_pc_storage(raw_notifications_file).value(1).size(), 5) << "every notice is stored";
    EXPECT_EQ(load_pc_storage(activity_notifications_file).value(1).size(), 1);

    ASSERT_TRUE(rig::wait_until([&] { return shown<activity_notification_overlay_fm_c>() != nullptr; }));
    EXPECT_EQ(titles(shown<activity_notification_overlay_fm_c>()), QStringList{QStringLiteral("TOURNAMENT")});
    EXPECT_TRUE(manager->waiting_for_flags());
    manager->reset_timer_triggered();
    ASSERT_TRUE(manager->server_overlay());
    EXPECT_EQ(titles(manager->server_overlay()),
              (QStringList{QStringLiteral("FIRMWARE"), QStringLiteral("NOT YET STARTED")}));
    EXPECT_EQ(shown<server_notification_overlay_fm_c>(), nullptr) << "one overlay at a time";

    faded_in(shown<activity_notification_overlay_fm_c>());
    rig::save_screenshot(kernel->main_form()->grab(), QStringLiteral("overlay_activity_notification"));
    close<activity_notification_overlay_fm_c>(false);
    ASSERT_TRUE(rig::wait_until([&] { return shown<server_notification_overlay_fm_c>() != nullptr; }));
    faded_in(shown<server_notification_overlay_fm_c>());
    rig::save_screenshot(kernel->main_form()->grab(), QStringLiteral("overlay_server_notification"));
}

TEST_F(notifications, activities_of_devices_alone_make_no_empty_activity_overlay)
{
    kernel->show_main_window();
    start();
    // Due, but only the suite's activities become pages.
    search({{7, {notice(8, QStringLiteral("mouse event"), true)}}});
    EXPECT_EQ(load_pc_storage(activity_notifications_file).value(7).size(), 1);
    EXPECT_EQ(manager->activity_overlay(), nullptr);
    EXPECT_EQ(kernel->main_form()->findChild<activity_notification_overlay_fm_c *>(), nullptr);
}

TEST_F(notifications, show_flags_hide_notices_and_dont_show_again_lasts)
{
    kernel->show_main_window();
    start();
    search({{1, {notice(1, QStringLiteral("first")), notice(2, QStringLiteral("second"))}}});
    // The plug-in's answer to 86: the second is not to be shown.
    post_message(MSG_NOTIFICATION_SHOW_FLAGS, flag_map_payload(1, {{1, {{2, false}, {99, true}}}}));
    ASSERT_TRUE(rig::wait_until([&] { return !manager->current_notifications()[1][1].is_show; }));
    manager->reset_timer_triggered();
    ASSERT_TRUE(rig::wait_until([&] { return shown<server_notification_overlay_fm_c>() != nullptr; }));
    EXPECT_EQ(titles(shown<server_notification_overlay_fm_c>()), QStringList{QStringLiteral("FIRST")});
    // Each read flag set is logged, and copied to the debug output, where it is counted.
    static int read_lines = 0;
    static QtMessageHandler previous = nullptr;
    read_lines = 0;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtDebugMsg &&
            text.contains(QLatin1String("update_activity_notification_readed, type:1 , id:1 , is_read:1")))
            ++read_lines;
        previous(type, context, text);
    });
    close<server_notification_overlay_fm_c>(true);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(load_pc_storage(raw_notifications_file).value(1).value(0).is_read);
    // The overlay reports its close when it has faded out and again when it goes: once each.
    EXPECT_EQ(read_lines, 2);

    // Sent again in a later run, the read one stays away.
    manager.reset();
    start();
    search({{1, {notice(1, QStringLiteral("first"))}}});
    manager->reset_timer_triggered();
    EXPECT_EQ(manager->server_overlay(), nullptr);
    EXPECT_TRUE(manager->current_notifications().isEmpty());
}

TEST_F(notifications, closing_without_the_tick_shows_them_again_after_the_next_search)
{
    kernel->show_main_window();
    start();
    search({{1, {notice(2, QStringLiteral("activity"), true)}}});
    ASSERT_TRUE(rig::wait_until([&] { return shown<activity_notification_overlay_fm_c>() != nullptr; }));
    close<activity_notification_overlay_fm_c>(false);
    search({{1, {notice(2, QStringLiteral("activity"), true)}}});
    ASSERT_TRUE(rig::wait_until([&] { return shown<activity_notification_overlay_fm_c>() != nullptr; }));
    EXPECT_EQ(manager->current_activity_notifications().value(1).size(), 1) << "not listed twice";
    close<activity_notification_overlay_fm_c>(true);
    EXPECT_TRUE(load_pc_storage(activity_notifications_file).value(1).value(0).is_read);
}

TEST_F(notifications, a_notice_read_only_in_the_raw_file_does_not_pile_up_in_the_activities)
{
    notification_info read = notice(7, QStringLiteral("read"), true);
    read.is_read = true;
    ASSERT_TRUE(save_pc_storage(raw_notifications_file, {{1, {read}}}));
    start();
    for (int i = 0; i < 3; ++i)
        search({{1, {notice(7, QStringLiteral("read"), true)}}});
    EXPECT_TRUE(manager->current_notifications().isEmpty());
    EXPECT_EQ(manager->current_activity_notifications().value(1).size(), 1);
}

TEST_F(notifications, a_device_page_shows_its_stored_notices_and_keeps_their_dismissal)
{
    notification_info expired = notice(11, QStringLiteral("expired"));
    expired.end_time = QDateTime::currentDateTimeUtc().addDays(-2);
    notification_info hidden = notice(12, QStringLiteral("hidden"));
    hidden.is_show = false;
    ASSERT_TRUE(save_pc_storage(raw_notifications_file,
                                {{300, {notice(10, QStringLiteral("due"), true), expired, hidden}}, {301, {expired}}}));
    kernel->show_main_window();
    start();
    post_message_value(MSG_AFTER_OPEN_MODULE_PAGE, 301);
    post_message_value(MSG_AFTER_OPEN_MODULE_PAGE, 300);
    ASSERT_TRUE(rig::wait_until([&] { return shown<server_notification_overlay_fm_c>() != nullptr; }));
    EXPECT_EQ(titles(shown<server_notification_overlay_fm_c>()),
              (QStringList{QStringLiteral("DUE"), QStringLiteral("EXPIRED")}))
        << "one due notice lists every unread one of the device";
    close<server_notification_overlay_fm_c>(true);

    // Stored notices that this run did not receive keep the tick.
    const notification_map stored = load_pc_storage(raw_notifications_file);
    EXPECT_TRUE(stored[300][0].is_read);
    EXPECT_TRUE(stored[300][1].is_read);
    EXPECT_FALSE(stored[300][2].is_read);
    manager.reset();
    start();
    EXPECT_FALSE(manager->has_pending_notification(300, QDateTime::currentDateTimeUtc()));
    post_message_value(MSG_AFTER_OPEN_MODULE_PAGE, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(manager->server_overlay(), nullptr);
}

TEST_F(notifications, an_overlay_and_its_manager_may_each_go_first)
{
    // The manager goes while its overlay waits in the queue: the queue passes over it.
    start();
    search({{1, {notice(2, QStringLiteral("waiting"), true)}}});
    QPointer<activity_notification_overlay_fm_c> waiting = manager->activity_overlay();
    ASSERT_TRUE(waiting);
    manager.reset();
    EXPECT_TRUE(waiting.isNull());
    kernel->show_main_window();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown<activity_notification_overlay_fm_c>(), nullptr);

    // The window goes with the overlay shown: the manager forgets it and makes the next one.
    start();
    search({{1, {notice(3, QStringLiteral("shown"), true)}}});
    ASSERT_TRUE(rig::wait_until([&] { return shown<activity_notification_overlay_fm_c>() != nullptr; }));
    kernel->close_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return manager->activity_overlay() == nullptr; }));
    kernel->show_main_window();
    search({{1, {notice(4, QStringLiteral("next"), true)}}});
    ASSERT_TRUE(rig::wait_until([&] { return shown<activity_notification_overlay_fm_c>() != nullptr; }));
    // Closed with the window and without the tick, the shown one comes again.
    EXPECT_EQ(titles(shown<activity_notification_overlay_fm_c>()),
              (QStringList{QStringLiteral("SHOWN"), QStringLiteral("NEXT")}));
}

TEST_F(notifications, times_are_read_as_utc_and_stored_so)
{
    start();
    notification_info n = notice(1, QStringLiteral("offset"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Written as 10:00+02:00 an hour from now: due from that wall time read as UTC.
    n.start_time = QDateTime(now.date(), now.time(), Qt::OffsetFromUTC, 7200).addSecs(3600);
    n.end_time = n.start_time.addDays(1);
    notification_map map{{1, {n}}};
    EXPECT_TRUE(manager->filter_activity_notification(map, now).isEmpty());
    EXPECT_EQ(map[1][0].start_time.timeSpec(), Qt::UTC);
    EXPECT_EQ(manager->filter_activity_notification(map, now.addSecs(3601)).value(1).size(), 1);
    EXPECT_EQ(manager->filter_server_notification(map, now).value(1).size(), 1) << "a notice not yet started shows";
}

TEST_F(notifications, activity_pictures_come_through_the_connection)
{
    rig::content_server server(rig::test_aes_key());
    server.write_deployment(rig::test_api_key(), rig::test_aes_key());
    const QByteArray png = rig::png_of({1000, 500}, Qt::darkCyan);
    server.route(QStringLiteral("GET"), QStringLiteral("/p.png"),
                 QJsonObject{{QStringLiteral("body_b64"), QString::fromLatin1(png.toBase64())},
                             {QStringLiteral("content_type"), QStringLiteral("image/png")}});
    server_connection_c connection(campaign_fetch_c::path, QStringLiteral("Auto_Update"), false);
    kernel->show_main_window();
    start();
    manager->set_connection(&connection);
    notification_info n = notice(2, QStringLiteral("with a picture"), true);
    n.img_url = server.url(QStringLiteral("/p.png"));
    search({{1, {n}}});
    ASSERT_TRUE(rig::wait_until([&] { return shown<activity_notification_overlay_fm_c>() != nullptr; }));
    auto *picture = shown<activity_notification_overlay_fm_c>()->findChild<QLabel *>(QStringLiteral("lb_image"));
    // The loading picture first, then the notice's, scaled into the left part of the panel; sizes are
    // in the widgets' pixels, whatever the screen's.
    auto picture_size = [&] { return picture->pixmap().deviceIndependentSize().toSize(); };
    ASSERT_TRUE(rig::wait_until([&] { return picture_size() == QSize(315, 157); })) << picture_size().height();
    EXPECT_EQ(picture->size(), QSize(315, 500));
    // A short picture does not make the form lower than its panel: OK's 40 and 40 more below the page's 450.
    auto *form = shown<activity_notification_overlay_fm_c>();
    const QWidget *panel = form->findChild<QWidget *>(QStringLiteral("wg_background"));
    EXPECT_TRUE(form->rect().contains(panel->geometry())) << form->height() << " " << panel->y();
    faded_in(shown<activity_notification_overlay_fm_c>());
    rig::save_screenshot(kernel->main_form()->grab(), QStringLiteral("overlay_activity_notification_picture"));
}

TEST_F(notifications, the_activity_form_follows_the_loading_picture_in_the_widgets_pixels)
{
    kernel->show_main_window();
    std::unique_ptr<activity_notification_overlay_fm_c> form(new activity_notification_overlay_fm_c(nullptr));
    form->add_page(QStringLiteral("loading"), QString(), QString(), QString(), 5);
    const auto *picture = form->findChild<QLabel *>(QStringLiteral("lb_image"));
    ASSERT_FALSE(picture->pixmap().isNull());
    const QSize shown = picture->pixmap().deviceIndependentSize().toSize();
    EXPECT_TRUE(QRect(QPoint(), picture->size()).contains(QRect(QPoint(), shown)))
        << shown.width() << "x" << shown.height();
    // Lower than the page's 450, it leaves the form at OK's 40, 40 more and the page's 450, at every ratio.
    EXPECT_LT(shown.height(), 450);
    EXPECT_EQ(form->height(), 530);
}

TEST_F(notifications, the_activity_overlay_reports_what_the_user_did)
{
    kernel->show_main_window();
    start();
    search({{1, {notice(7, QStringLiteral("first"), true), notice(9, QStringLiteral("second"), true)}}});
    ASSERT_TRUE(rig::wait_until([&] { return shown<activity_notification_overlay_fm_c>() != nullptr; }));
    QPointer<activity_notification_overlay_fm_c> form = shown<activity_notification_overlay_fm_c>();
    auto *ok = form->findChild<QAbstractButton *>(QStringLiteral("btn_ok"));
    EXPECT_EQ(ok->text(), QStringLiteral("Next"));
    ok->click();
    EXPECT_EQ(form->page_counter(), 1);
    EXPECT_EQ(ok->text(), QStringLiteral("Close"));
    form->findChild<QCheckBox *>(QStringLiteral("cb_show_again"))->click();
    rig::message_recorder usage({MSG_USAGE_EVENT});
    form->findChild<QAbstractButton *>(QStringLiteral("btn_close"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return usage.count(MSG_USAGE_EVENT) == 1; }));
    QDataStream stream(usage.received.value(0).second);
    QStringList labels;
    for (int i = 0; i < 9; ++i) {
        QString label;
        stream >> label;
        labels.append(label);
    }
    EXPECT_EQ(labels.mid(0, 5),
              (QStringList{QStringLiteral("ORVEX_II_CAMPAIGN_9"), QStringLiteral("click"), QStringLiteral("Close"),
                           QStringLiteral("Do_Not_Show_Again_Checked"), QString()}));
    const notification_map stored = load_pc_storage(activity_notifications_file);
    EXPECT_TRUE(stored[1][0].is_read && stored[1][1].is_read);
}

TEST_F(notifications, the_activity_overlay_counts_a_press_of_the_link_button_on_a_notice)
{
    kernel->show_main_window();
    // A link the desktop is never asked to open still counts as the press; with no notice, nothing does.
    for (const bool with_notice : {false, true}) {
        auto *form = new activity_notification_overlay_fm_c(nullptr);
        if (with_notice)
            form->add_page(QStringLiteral("refused link"), QString(), QStringLiteral("javascript:alert(1)"), QString(),
                           5);
        form->show_overlay();
        form->findChild<QAbstractButton *>(QStringLiteral("btn_open_link"))->click();
        rig::message_recorder usage({MSG_USAGE_EVENT});
        delete form;
        ASSERT_TRUE(rig::wait_until([&] { return usage.count(MSG_USAGE_EVENT) == 1; }));
        QDataStream stream(usage.received.value(0).second);
        QString label;
        for (int i = 0; i < 5; ++i)
            stream >> label;
        EXPECT_EQ(label, with_notice ? QStringLiteral("Open_Link") : QString()) << with_notice;
    }
}
