// The campaigns and banner clients in the real kernel, against the loopback content server.
#include "kernel/kernel_fixture.h"
#include "mainwindow/banner/banner_bar.h"
#include "rig/content_server.h"
#include "rig/files.h"
#include "rig/message_recorder.h"
#include "rig/pictures.h"
#include "rig/qt_messages.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "server/campaigns/banner_mgr.h"
#include "server/campaigns/campaign_fetch.h"
#include "server/campaigns/campaigns.h"
#include "server/overlays/campaigns_overlay_fm.h"
#include "shared/banner_file.h"
#include "shared/message_ids.h"
#include "widgets/overlays/tutorial_overlay_fm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>
#include <optional>

namespace {

QJsonObject campaign(int id, const QDateTime &start, const QDateTime &end, bool trigger, const QString &pid = {})
{
    QJsonObject made{{QStringLiteral("Id"), id}};
    if (start.isValid())
        made.insert(QStringLiteral("Start"), start.toString(Qt::ISODate));
    if (end.isValid())
        made.insert(QStringLiteral("End"), end.toString(Qt::ISODate));
    if (trigger)
        made.insert(
            QStringLiteral("Trigger"),
            QJsonObject{{QStringLiteral("Settings"), QStringLiteral("")},
                        {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Page"), QStringLiteral("main")}}}});
    if (!pid.isEmpty())
        made.insert(QStringLiteral("Hardware"),
                    QJsonArray{QJsonObject{{QStringLiteral("Name"), QStringLiteral("Mouse")},
                                           {QStringLiteral("PIDs"), QJsonArray{pid}}}});
    const QJsonObject modules{
        {QStringLiteral("Title"), QJsonObject{{QStringLiteral("Data"), QStringLiteral("Campaign %1").arg(id)}}},
        {QStringLiteral("Text"),
         QJsonObject{{QStringLiteral("Data"), QStringLiteral("Something new for your desk, number %1.").arg(id)}}},
        {QStringLiteral("Link"),
         QJsonObject{
             {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Name"), QStringLiteral("Learn more")},
                                                  {QStringLiteral("Url"), QStringLiteral("https://shop.test/")}}}}},
        {QStringLiteral("Teaser"),
         QJsonObject{{QStringLiteral("Settings"), QJsonObject{{QStringLiteral("Size"), QStringLiteral("2")}}},
                     {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Url"), QStringLiteral("")}}}}}};
    made.insert(QStringLiteral("Template"), QJsonObject{{QStringLiteral("Id"), QStringLiteral("t")},
                                                        {QStringLiteral("Template"), 2},
                                                        {QStringLiteral("Modules"), modules}});
    return made;
}

/// Two triggered (one of them without an end), one plain, one ended, one for a device that is not
/// there.
QByteArray five_campaigns()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QJsonArray list{campaign(11, now.addDays(-1), now.addDays(2), true), campaign(12, now.addDays(-1), {}, true),
                          campaign(13, now.addDays(-1), now.addDays(2), false),
                          campaign(14, now.addDays(-3), now.addDays(-2), false),
                          campaign(15, {}, {}, false, QStringLiteral("FFFE"))};
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

class campaigns_client : public kernel_fixture {
protected:
    explicit campaigns_client(bool quick_guide_seen = true) : kernel_fixture(quick_guide_seen)
    {
        // Each test starts as a first run, also when they share a process.
        for (const QString &name :
             {campaigns_c::cache_file_name, banner_file_name, QStringLiteral("OrvexSettings.ini")})
            QFile::remove(setting_dir() + name);
        server.route(QStringLiteral("GET"), list_path,
                     QJsonObject{{QStringLiteral("body"), QString::fromUtf8(five_campaigns())}});
        server.write_deployment(rig::test_api_key(), rig::test_aes_key());
    }

    void restart()
    {
        kernel->release();
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
    campaigns_overlay_fm_c *shown_overlay() const
    {
        auto *form = kernel->main_form();
        return form ? form->findChild<campaigns_overlay_fm_c *>() : nullptr;
    }
    QByteArray cache() const { return rig::read_file(setting_dir() + campaigns_c::cache_file_name); }
    QList<banner_info> banners() const
    {
        QList<banner_info> read;
        load_banner_file(setting_dir() + banner_file_name, read);
        return read;
    }
    bool listed_twice() const { return server.requests(list_path).size() >= 2; }

    const QString list_path = QStringLiteral("/orvex2/campaigns/en");
    rig::content_server server{rig::test_aes_key()};
};

class queued_with_the_guide : public campaigns_client {
protected:
    queued_with_the_guide() : campaigns_client(false) {}
};

/// The banner count of the first message 95.
qint16 first_count(const rig::message_recorder &messages)
{
    for (const auto &[id, payload] : messages.received)
        if (id == MSG_BANNER_MESSAGE_COUNT_EVENT) {
            QDataStream stream(payload);
            qint16 count = -1;
            stream >> count;
            return count;
        }
    return -1;
}

} // namespace

TEST_F(campaigns_client, two_of_five_become_banners_and_one_a_page)
{
    rig::message_recorder messages({MSG_BANNER_MESSAGE_COUNT_EVENT});
    ASSERT_TRUE(server.ready());
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr; }));
    campaigns_overlay_fm_c *overlay = shown_overlay();
    ASSERT_EQ(overlay->pages().size(), 1);
    EXPECT_EQ(overlay->pages()[0].title, QStringLiteral("Campaign 13"));
    EXPECT_EQ(overlay->pages()[0].layout, 2);
    EXPECT_EQ(overlay->pages()[0].size, 2);
    EXPECT_EQ(overlay->pages()[0].position, 3);

    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_BANNER_MESSAGE_COUNT_EVENT) == 1; }));
    EXPECT_EQ(first_count(messages), 2);
    const QList<banner_info> stored = banners();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].template_id, 11);
    EXPECT_EQ(stored[0].templateId, 2);
    EXPECT_EQ(stored[0].layoutSize, 2);
    EXPECT_EQ(stored[0].imgPos, 3);
    EXPECT_EQ(stored[0].title, QStringLiteral("Campaign 11"));
    EXPECT_EQ(stored[0].link_url, QStringLiteral("https://shop.test/"));
    EXPECT_EQ(stored[1].template_id, 12);
    EXPECT_FALSE(stored[1].end_time.isValid()) << "stored without an end";
    EXPECT_TRUE(rig::read_file(setting_dir() + banner_file_name).contains("\"end_time\":\"\""));

    // The bar shows only the banner that has an end.
    ASSERT_TRUE(rig::wait_until([&] { return kernel->main_form()->banner_bar()->banners().size() == 1; }));

    const auto requests = server.requests(list_path);
    ASSERT_EQ(requests.size(), 2) << "one for the campaigns, one for the banners";
    for (const auto &request : requests) {
        EXPECT_EQ(request.method, QStringLiteral("GET"));
        EXPECT_EQ(request.header(QStringLiteral("accept")), QStringLiteral("application/json"));
        EXPECT_EQ(request.header(QStringLiteral("accept-version")), QStringLiteral("1"));
        EXPECT_EQ(request.header(QStringLiteral("accept-key")), rig::test_api_key());
        EXPECT_EQ(request.header(QStringLiteral("content-type")), QStringLiteral("text/plain"));
        EXPECT_TRUE(request.header(QStringLiteral("accept-iv")).isEmpty());
        EXPECT_TRUE(request.body.isEmpty());
    }

    ASSERT_TRUE(rig::wait_until([&] { return overlay->fade_effect()->opacity() == 1.0; }));
    rig::save_screenshot(kernel->main_form()->grab(), QStringLiteral("main_window_campaigns"));
}

TEST_F(campaigns_client, the_banners_are_kept_in_the_banner_file_of_other_case_that_is_there)
{
    // As a settings folder brought from a system whose names ignore case may hold it.
    const QString other = setting_dir() + banner_file_name.toUpper();
    ASSERT_TRUE(rig::write_file(other, "[]"));
    rig::message_recorder messages({MSG_BANNER_MESSAGE_COUNT_EVENT});
    ASSERT_TRUE(server.ready());
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_BANNER_MESSAGE_COUNT_EVENT) == 1; }));
    QList<banner_info> stored;
    EXPECT_EQ(load_banner_file(other, stored), banner_file_state::read);
    EXPECT_EQ(stored.size(), 2);
    EXPECT_EQ(QDir(setting_dir()).entryList({banner_file_name}, QDir::Files), QStringList{banner_file_name.toUpper()})
        << "no second file in other case";
    QFile::remove(other);
}

TEST_F(campaigns_client, dont_show_again_survives_a_restart)
{
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr; }));
    QPointer<campaigns_overlay_fm_c> overlay = shown_overlay();
    overlay->findChild<QCheckBox *>(QStringLiteral("cb_show_again"))->click();
    overlay->findChild<QAbstractButton *>(QStringLiteral("btn_ok"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return overlay.isNull(); })) << "the client deletes it";
    const QList<campaign_info> marked = load_campaigns_cache(campaigns_c::cache_file_name);
    ASSERT_EQ(marked.size(), 3) << "the campaigns without a trigger";
    for (const campaign_info &c : marked) {
        EXPECT_EQ(c.is_read, c.id == 13) << c.id;
        EXPECT_EQ(c.is_show, c.id != 13) << c.id;
    }

    restart();
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return server.requests(list_path).size() == 4; }));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->main_form()->banner_bar()->banners().size() == 1; }));
    EXPECT_EQ(shown_overlay(), nullptr);
    restart();
    const QList<campaign_info> kept = load_campaigns_cache(campaigns_c::cache_file_name);
    ASSERT_EQ(kept.size(), 3);
    EXPECT_TRUE(kept[0].is_read) << "the merge of the next run keeps the mark";
}

TEST_F(campaigns_client, closing_without_the_tick_marks_nothing)
{
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr; }));
    QPointer<campaigns_overlay_fm_c> overlay = shown_overlay();
    overlay->findChild<QAbstractButton *>(QStringLiteral("btn_close"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return overlay.isNull(); }));
    EXPECT_TRUE(cache().isEmpty()) << "written only at the end of the run";
    restart();
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr; })) << "shown again";
}

TEST_F(campaigns_client, failed_starts_leave_the_stored_files_as_they_were)
{
    // A first run stores the list and the banners.
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return banners().size() == 2; }));
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr; }));
    restart();
    const QByteArray stored_cache = cache();
    const QByteArray stored_banners = rig::read_file(setting_dir() + banner_file_name);
    ASSERT_FALSE(stored_cache.isEmpty());

    struct row {
        const char *what;
        QJsonObject answer;
        const char *ca;
    };
    const row rows[] = {
        {"a 500", {{QStringLiteral("status"), 500}, {QStringLiteral("body"), QStringLiteral("[]")}}, "default"},
        {"a cut reply",
         {{QStringLiteral("body"), QString::fromUtf8(five_campaigns())}, {QStringLiteral("cut_after"), 40}},
         "default"},
        {"no answer", {{QStringLiteral("drop"), true}}, "default"},
        {"an untrusted certificate", {{QStringLiteral("body"), QStringLiteral("[]")}}, ""},
        {"an empty body", {{QStringLiteral("body"), QStringLiteral("")}}, "default"},
        {"not JSON", {{QStringLiteral("body"), QStringLiteral("[{\"Id\": 1,")}}, "default"},
    };
    for (const row &r : rows) {
        // Without the certificate the update search is refused too, and says so when it runs in time.
        std::optional<rig::expected_warning> search;
        if (!*r.ca)
            search.emplace(QStringLiteral("^Invalid Base64 input$"), rig::expected_warning::may_come);
        server.clear_requests();
        server.route(QStringLiteral("GET"), list_path, r.answer);
        server.write_deployment(rig::test_api_key(), rig::test_aes_key(), QStringLiteral("Production"),
                                QLatin1String(r.ca));
        restart();
        rig::message_recorder messages({MSG_BANNER_MESSAGE_COUNT_EVENT});
        kernel->show_main_window();
        ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_BANNER_MESSAGE_COUNT_EVENT) == 1; })) << r.what;
        EXPECT_EQ(first_count(messages), 0) << r.what;
        EXPECT_EQ(shown_overlay(), nullptr) << r.what;
        restart();
        EXPECT_EQ(cache(), stored_cache) << r.what;
        EXPECT_EQ(rig::read_file(setting_dir() + banner_file_name), stored_banners) << r.what;
    }
}

TEST_F(campaigns_client, an_offline_start_sends_nothing_and_keeps_the_cache)
{
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr; }));
    restart();
    const QByteArray stored_cache = cache();
    const QByteArray stored_banners = rig::read_file(setting_dir() + banner_file_name);

    // A host that cannot be found: the look-up fails and nothing is asked.
    rig::write_file(server.folder() + QStringLiteral("/offline.ini"),
                    "[Production]\nhost=campaigns.invalid\napi_key=k\naes_key=\nca_file=\n");
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(server.folder() + QStringLiteral("/offline.ini")));
    server.clear_requests();
    restart();
    rig::message_recorder messages({MSG_BANNER_MESSAGE_COUNT_EVENT});
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] {
        return rig::log_text(data_dir() + QStringLiteral("Log/campaigns"))
                   .contains(QStringLiteral("campaigns : Searching....can't connect to campaigns.invalid")) &&
               rig::log_text(data_dir() + QStringLiteral("Log/Banner"))
                   .contains(QStringLiteral("banner_mgr_c::lookup_host_finish::can't_connect_to_campaigns.invalid")) &&
               // The agreement's look-up ends too before the kernel goes.
               rig::log_text(data_dir() + QStringLiteral("Log/EULA")).contains(QStringLiteral("can't connect to"));
    }));
    EXPECT_EQ(messages.count(MSG_BANNER_MESSAGE_COUNT_EVENT), 0) << "a failed look-up posts nothing";
    // The next kernel, whose start only shows what the last one left, looks up no name.
    server.write_deployment(rig::test_api_key(), rig::test_aes_key());
    restart();
    EXPECT_EQ(cache(), stored_cache);
    EXPECT_EQ(rig::read_file(setting_dir() + banner_file_name), stored_banners);
}

TEST_F(campaigns_client, lists_of_the_wrong_shape_crash_nothing)
{
    const QByteArray shapes[] = {
        "{\"Id\": 1}",
        "[1, \"two\", null, [3]]",
        "[{\"Id\": {}, \"Start\": 5, \"End\": [], \"Trigger\": 1, \"Hardware\": {}, \"Template\": []}]",
        "[{\"Hardware\": [1, {\"PIDs\": {}}], \"Template\": {\"Template\": \"2\", \"Modules\": "
        "{\"Title\": 3, \"Link\": {\"Data\": [1]}, \"Teaser\": {\"Settings\": []}}}}]",
        // The last is a plain campaign for everybody, of the wrong shape inside.
        "[{\"Template\": {\"Template\": \"2\", \"Modules\": {\"Title\": 3, \"Link\": {\"Data\": [1]}, "
        "\"Teaser\": {\"Settings\": [], \"Data\": 7}}}}]",
    };
    for (const QByteArray &shape : shapes) {
        server.route(QStringLiteral("GET"), list_path, QJsonObject{{QStringLiteral("body"), QString::fromUtf8(shape)}});
        restart();
        rig::message_recorder messages({MSG_BANNER_MESSAGE_COUNT_EVENT});
        kernel->show_main_window();
        ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_BANNER_MESSAGE_COUNT_EVENT) == 1; }));
        EXPECT_EQ(first_count(messages), 0) << shape.constData();
        EXPECT_EQ(rig::read_file(setting_dir() + banner_file_name), QByteArray("[]")) << shape.constData();
    }
    // A plain campaign of the wrong shape is still a page.
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr; }));
}

TEST_F(queued_with_the_guide, the_campaigns_wait_for_the_quick_guide)
{
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return kernel->main_form()->findChild<tutorial_overlay_fm_c *>() != nullptr; }));
    // The list has come, and its overlay waits behind the guide.
    ASSERT_TRUE(rig::wait_until([&] { return server.requests(list_path).size() == 2; }));
    ASSERT_TRUE(rig::wait_until([&] { return banners().size() == 2; }));
    EXPECT_EQ(shown_overlay(), nullptr);
    QPointer<tutorial_overlay_fm_c> guide = kernel->main_form()->findChild<tutorial_overlay_fm_c *>();
    guide->close_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return shown_overlay() != nullptr && shown_overlay()->isVisible(); }));
    EXPECT_TRUE(guide.isNull() || !guide->isVisible());
}

TEST_F(campaigns_client, a_late_picture_never_lands_on_another_page)
{
    auto png = [](QColor colour) { return QString::fromLatin1(rig::png_of({40, 20}, colour).toBase64()); };
    server.route(QStringLiteral("GET"), QStringLiteral("/red.png"),
                 QJsonObject{{QStringLiteral("body_b64"), png(Qt::red)},
                             {QStringLiteral("delay_ms"), 1500},
                             {QStringLiteral("content_type"), QStringLiteral("image/png")}});
    server.route(QStringLiteral("GET"), QStringLiteral("/green.png"),
                 QJsonObject{{QStringLiteral("body_b64"), png(Qt::green)},
                             {QStringLiteral("content_type"), QStringLiteral("image/png")}});
    kernel->show_main_window();
    server_connection_c connection(campaign_fetch_c::path, QStringLiteral("campaigns"), false);
    campaigns_overlay_fm_c form(nullptr);
    form.set_connection(&connection);
    form.add_page(2, QStringLiteral("red"), QString(), QString(), QString(), server.url(QStringLiteral("/red.png")), 1,
                  1, 3);
    form.add_page(2, QStringLiteral("green"), QString(), QString(), QString(), server.url(QStringLiteral("/green.png")),
                  2, 1, 3);
    form.show_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return server.requests(QStringLiteral("/red.png")).size() == 1; }));
    form.rightArrowClicked();
    auto *image = form.findChild<QLabel *>(QStringLiteral("lb_image"));
    auto centre = [&] {
        const QImage shown = image->pixmap().toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    ASSERT_TRUE(rig::wait_until([&] { return centre() == QColor(Qt::green); }));
    // A second fetch of the delayed picture, asked later, ends after the first would have.
    bool second_came = false;
    connection.fetch_picture(QUrl(server.url(QStringLiteral("/red.png"))), &form,
                             [&](const QImage &) { second_came = true; });
    ASSERT_TRUE(rig::wait_until([&] { return second_came; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(centre(), QColor(Qt::green));
}

TEST_F(campaigns_client, a_reply_for_the_language_of_before_is_ignored)
{
    server.route(
        QStringLiteral("GET"), list_path,
        QJsonObject{{QStringLiteral("body"), QString::fromUtf8(five_campaigns())}, {QStringLiteral("delay_ms"), 1500}});
    restart();
    rig::message_recorder messages({MSG_BANNER_MESSAGE_COUNT_EVENT});
    ASSERT_TRUE(rig::wait_until([&] { return server.requests(list_path).size() == 2; }));
    static_cast<language_mgr_i *>(kernel)->set_language(4);
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_BANNER_MESSAGE_COUNT_EVENT) == 1; }));
    EXPECT_EQ(first_count(messages), 0);
    ASSERT_TRUE(rig::wait_until([&] {
        return rig::log_text(data_dir() + QStringLiteral("Log/campaigns"))
            .contains(QStringLiteral("campaigns : Unknown server reply from url : ") + server.url(list_path) + u' ');
    }));
    EXPECT_TRUE(banners().isEmpty());
    EXPECT_TRUE(rig::read_file(setting_dir() + banner_file_name).isEmpty()) << "nothing was stored";
}
