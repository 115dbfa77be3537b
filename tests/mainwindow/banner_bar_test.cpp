// The banner bar of the main page, fed by the banner file.
#include "kernel/kernel_fixture.h"
#include "mainwindow/banner/banner_bar.h"
#include "rig/browser.h"
#include "rig/files.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"

#include <QAbstractButton>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

namespace {

bool save_banner_file(const QString &path, const QList<banner_info> &banners)
{
    return rig::write_file(path, banner_file_json(banners).toJson(QJsonDocument::Compact));
}

class banner_bar : public kernel_fixture {
protected:
    banner_bar() : kernel_fixture(true) {}

    static banner_info banner(const QString &title, const QDateTime &end, const QString &url = {})
    {
        banner_info made;
        made.title = title;
        made.link_name = QStringLiteral("Read more");
        made.link_url = url;
        made.end_time = end;
        return made;
    }
    orvex_kernel_fm_c *open()
    {
        kernel->show_main_window();
        return kernel->main_form();
    }
    static bool shown(QWidget *form, const char *name)
    {
        return form->findChild<QWidget *>(QLatin1String(name))->isVisibleTo(form);
    }

    const QString path = setting_dir() + banner_file_name;
    const QDateTime now = QDateTime::currentDateTimeUtc();
};

} // namespace

TEST_F(banner_bar, shows_only_banners_that_have_not_ended)
{
    ASSERT_TRUE(save_banner_file(path, {banner(QStringLiteral("yesterday"), now.addDays(-1)),
                                        banner(QStringLiteral("in an hour"), now.addSecs(3600)),
                                        banner(QStringLiteral("no end"), QDateTime())}));
    auto *form = open();
    auto *bar = form->banner_bar();
    ASSERT_EQ(bar->banners().size(), 1);
    EXPECT_TRUE(shown(form, "banner_content_layout"));
    EXPECT_TRUE(shown(form, "space_margin_layout"));
    EXPECT_EQ(bar->title_label()->text(), QStringLiteral("IN AN HOUR"));
    EXPECT_EQ(bar->link_label()->text(), QStringLiteral("READ MORE"));
    EXPECT_FALSE(shown(form, "banner_left_arrow_btn"));
    EXPECT_FALSE(shown(form, "banner_right_arrow_btn"));
    EXPECT_FALSE(bar->stepping());
    EXPECT_EQ(bar->height(), banner_bar_c::bar_height);
    EXPECT_EQ(bar->width(), form->module_content_widget()->width() - 30);
}

TEST_F(banner_bar, steps_round_and_shows_its_arrows_again_after_a_single_banner)
{
    ASSERT_TRUE(save_banner_file(path, {banner(QStringLiteral("only"), now.addDays(1))}));
    auto *form = open();
    auto *bar = form->banner_bar();
    EXPECT_FALSE(shown(form, "banner_right_arrow_btn"));

    ASSERT_TRUE(save_banner_file(
        path, {banner(QStringLiteral("first"), now.addDays(1)), banner(QStringLiteral("second"), now.addDays(1))}));
    post_message_value(MSG_BANNER_MESSAGE_COUNT_EVENT, qint16(2));
    ASSERT_TRUE(rig::wait_until([&] { return bar->banners().size() == 2; }));
    EXPECT_TRUE(shown(form, "banner_left_arrow_btn"));
    EXPECT_TRUE(shown(form, "banner_right_arrow_btn"));
    EXPECT_TRUE(bar->stepping());
    auto *right = form->findChild<QAbstractButton *>(QStringLiteral("banner_right_arrow_btn"));
    auto *left = form->findChild<QAbstractButton *>(QStringLiteral("banner_left_arrow_btn"));
    right->click();
    EXPECT_EQ(bar->current(), 1);
    EXPECT_EQ(bar->title_label()->text(), QStringLiteral("SECOND"));
    right->click();
    EXPECT_EQ(bar->current(), 0);
    left->click();
    EXPECT_EQ(bar->current(), 1);

    // A count of 0 leaves the bar as it is.
    ASSERT_TRUE(rig::write_file(path, "[]"));
    post_message_value(MSG_BANNER_MESSAGE_COUNT_EVENT, qint16(0));
    post_message_value(MSG_BANNER_MESSAGE_COUNT_EVENT, qint16(1));
    ASSERT_TRUE(rig::wait_until([&] { return bar->banners().isEmpty(); }));
    EXPECT_FALSE(shown(form, "banner_content_layout"));
    EXPECT_FALSE(shown(form, "space_margin_layout"));
    EXPECT_FALSE(bar->stepping());
}

TEST_F(banner_bar, its_link_reaches_the_desktop_for_web_and_mail_only)
{
    rig::browser desktop({QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("ftp")});
    const QStringList addresses{QStringLiteral("https://shop.test/a"), QStringLiteral("mailto:team@shop.test"),
                                QStringLiteral("ftp://files.test/")};
    QList<banner_info> banners;
    for (const QString &address : addresses)
        banners.append(banner(address, now.addDays(1), address));
    ASSERT_TRUE(save_banner_file(path, banners));
    auto *form = open();
    auto *bar = form->banner_bar();
    auto *link = form->findChild<QLabel *>(QStringLiteral("banner_hyperlink_lb"));
    ASSERT_EQ(bar->banners().size(), 3);
    for (int i = 0; i < 3; ++i) {
        while (bar->current() != i)
            form->findChild<QAbstractButton *>(QStringLiteral("banner_right_arrow_btn"))->click();
        QTest::mouseClick(link, Qt::LeftButton);
    }
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl(addresses[0]), QUrl(addresses[1])}));
}

TEST_F(banner_bar, a_long_title_is_elided_and_a_wider_window_shows_more)
{
    const QString title = QStringLiteral("A very long title that goes on and on ").repeated(8);
    ASSERT_TRUE(save_banner_file(path, {banner(title, now.addDays(1))}));
    auto *form = open();
    auto *bar = form->banner_bar();
    const QString narrow = bar->title_label()->text();
    EXPECT_TRUE(narrow.endsWith(QChar(0x2026))) << narrow.toStdString();
    form->resize(1600, 900);
    ASSERT_TRUE(rig::wait_until([&] { return bar->title_label()->text().size() > narrow.size(); }));

    form->resize(1200, 768);
    ASSERT_TRUE(save_banner_file(path, {banner(QStringLiteral("New firmware for your headset is out"), now.addDays(1)),
                                        banner(QStringLiteral("Second"), now.addDays(1))}));
    form->reload_banners();
    ASSERT_TRUE(rig::wait_until([&] {
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(bar->graphicsEffect());
        return fade && fade->opacity() == 1.0;
    }));
    rig::save_screenshot(form->grab(), QStringLiteral("main_window_banner_bar"));
}

TEST_F(banner_bar, unreadable_files_hide_the_bar_and_say_why)
{
    struct row {
        const char *content;
        const char *line;
    };
    const row rows[] = {
        {nullptr, "orvex_kernel_fm_c::load_banner_json_list::pc_storage_has_no_banner_json"},
        {"[{", "orvex_kernel_fm_c::load_pc_storage::json_decode_went_wrong"},
        {"{\"title\": \"x\"}", "orvex_kernel_fm_c::load_pc_storage::json_is_not_array"},
    };
    program_log().open(data_dir(), QStringLiteral("OrvexII"));
    auto *form = open();
    for (const row &r : rows) {
        QFile::remove(path);
        if (r.content) {
            ASSERT_TRUE(rig::write_file(path, r.content));
        }
        form->reload_banners();
        EXPECT_FALSE(shown(form, "banner_content_layout")) << r.line;
        EXPECT_TRUE(rig::log_text(program_log().folder()).contains(QLatin1String(r.line))) << r.line;
    }
    // Elements that are not objects are skipped; missing members read as 0 and "".
    ASSERT_TRUE(rig::write_file(
        path, QStringLiteral("[1, {\"end_time\": \"%1\"}]").arg(now.addDays(1).toString(Qt::ISODate)).toUtf8()));
    form->reload_banners();
    ASSERT_EQ(form->banner_bar()->banners().size(), 1);
    EXPECT_EQ(form->banner_bar()->banners()[0].template_id, 0);
    EXPECT_TRUE(form->banner_bar()->banners()[0].title.isEmpty());
}

TEST_F(banner_bar, a_banner_file_named_in_other_case_is_read)
{
    // As a settings folder brought from a system whose names ignore case may hold it.
    const QString other = setting_dir() + banner_file_name.toUpper();
    QFile::remove(path);
    ASSERT_TRUE(save_banner_file(other, {banner(QStringLiteral("in an hour"), now.addSecs(3600))}));
    auto *form = open();
    EXPECT_EQ(form->banner_bar()->banners().size(), 1);
    EXPECT_TRUE(shown(form, "banner_content_layout"));
    QFile::remove(other);
}
