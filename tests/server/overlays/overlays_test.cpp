// The campaigns and notice overlays: pages, arrows and buttons, what they report, and how they look.
#include "rig/browser.h"
#include "rig/files.h"
#include "rig/pictures.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "server/common/server_connection.h"
#include "server/overlays/activity_notification_overlay_fm.h"
#include "server/overlays/campaigns_overlay_fm.h"
#include "server/overlays/rich_text.h"
#include "server/overlays/server_notification_overlay_fm.h"
#include "shared/services.h"
#include "widgets/overlays/test_host.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

struct campaign_owner : campaigns_overlay_owner_i, queue_overlay_owner_i {
    explicit campaign_owner(host_kernel_c *kernel) : kernel(kernel) {}
    void on_campaigns_overlay_close(bool dont_show_again) override
    {
        note(dont_show_again ? QStringLiteral("owner true") : QStringLiteral("owner false"));
        if (delete_on_close)
            delete std::exchange(form, nullptr);
    }
    void on_overlay_closed(queue_overlay_i *) override { note(QStringLiteral("queue")); }
    void note(const QString &who)
    {
        const bool still_shown = kernel->host && kernel->host->top();
        calls.push_back(who + (still_shown ? QString() : QStringLiteral(" (after close)")));
    }
    host_kernel_c *kernel;
    std::vector<QString> calls;
    bool delete_on_close = false;
    campaigns_overlay_fm_c *form = nullptr;
};

/// The test host's kernel with the English catalogue, so that the buttons show their captions.
class english_host_kernel : public host_kernel_c, public translator_mgr_owner_i, public translator_mgr_i {
public:
    void *query_interface(const iid &asked) override
    {
        if (asked == translator_mgr_owner_i::id)
            return static_cast<translator_mgr_owner_i *>(this);
        return host_kernel_c::query_interface(asked);
    }
    void release() override {}
    translator_mgr_i *translator_mgr() override { return this; }
    QString translate(QString source) override { return source; }
    QString text(u32 text_id) override { return m_texts.value(QString::number(text_id)).toString(); }

private:
    QJsonObject m_texts = rig::english_texts();
};

/// A loopback HTTP listener that holds each picture request until the test answers it.
class held_pictures {
public:
    held_pictures()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                QObject::connect(peer, &QTcpSocket::disconnected, peer, &QObject::deleteLater);
                auto request = std::make_shared<QByteArray>();
                QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer, request] {
                    *request += peer->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
                    m_held[QString::fromLatin1(words.value(1))] = peer;
                });
            }
        });
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    bool holds(const QString &path) const { return m_held.count(path) != 0; }
    /// Answers the request of `path` with a picture of one colour, if its asker still listens.
    void answer(const QString &path, const QColor &colour, QSize size = {400, 200})
    {
        QPointer<QTcpSocket> peer = m_held[path];
        m_held.erase(path);
        if (!peer || peer->state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray png = rig::png_of(size, colour);
        peer->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(png.size()) +
                    "\r\nConnection: close\r\n\r\n" + png);
        peer->disconnectFromHost();
    }

private:
    QTcpServer m_server;
    std::map<QString, QPointer<QTcpSocket>> m_held;
};

/// Whether the connection still has a reply for the picture at `url` under way.
bool fetching(const server_connection_c &connection, const QString &url)
{
    const auto replies = connection.findChildren<QNetworkReply *>();
    return std::any_of(replies.begin(), replies.end(), [&](QNetworkReply *reply) { return reply->url() == QUrl(url); });
}

QColor centre_of(const QLabel *label)
{
    const QImage shown = label->pixmap().toImage();
    return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

const QString long_text = QStringLiteral(
    "Save on the wireless mice of the season. <a href=\"https://shop.test/\">See the offer</a> while it lasts; "
    "every order ships with a fresh set of skates.");

} // namespace

class campaigns_overlay : public ::testing::Test {
protected:
    std::unique_ptr<campaigns_overlay_fm_c> make(int pages)
    {
        auto form = std::make_unique<campaigns_overlay_fm_c>(&owner);
        form->set_owner(&owner);
        for (int i = 0; i < pages; ++i)
            form->add_page(2, QStringLiteral("Campaign %1").arg(i + 1), long_text,
                           QStringLiteral("https://shop.test/%1").arg(i), QStringLiteral("SHOP NOW"), QString(),
                           100 + i, 1, 3);
        return form;
    }
    template <class W = QWidget>
    static W *child(QWidget *form, const char *name)
    {
        return form->findChild<W *>(QLatin1String(name));
    }
    static bool shown(QWidget *form, const char *name) { return child(form, name)->isVisibleTo(form); }
    static void faded_in(campaigns_overlay_fm_c *form)
    {
        ASSERT_TRUE(rig::wait_until([&] {
            return form->fade_animation()->state() == QAbstractAnimation::Stopped &&
                   form->fade_effect()->opacity() == 1.0;
        }));
    }

    english_host_kernel kernel;
    campaign_owner owner{&kernel};
};

TEST_F(campaigns_overlay, pages_wrap_both_ways_and_one_page_has_no_arrows)
{
    auto one = make(1);
    one->show_overlay();
    EXPECT_FALSE(shown(one.get(), "btn_left_arrow"));
    EXPECT_FALSE(shown(one.get(), "btn_right_arrow"));
    EXPECT_EQ(one->priority(), 1);
    EXPECT_EQ(kernel.host->opacity, 0.9);
    one->hide();

    auto form = make(3);
    form->show_overlay();
    EXPECT_TRUE(shown(form.get(), "btn_left_arrow"));
    EXPECT_EQ(form->page_index(), 0);
    auto *stack = child<QStackedWidget>(form.get(), "wg_stack_content");
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("page0"));
    child<QAbstractButton>(form.get(), "btn_left_arrow")->click();
    EXPECT_EQ(form->page_index(), 2);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("page2"));
    child<QAbstractButton>(form.get(), "btn_right_arrow")->click();
    EXPECT_EQ(form->page_index(), 0);
    EXPECT_EQ(child<QLabel>(form.get(), "lb_title_page_1")->text(), QStringLiteral("CAMPAIGN 2"));
    const QString description = child<QLabel>(form.get(), "lb_description_1_page_0")->text();
    EXPECT_TRUE(description.contains(QStringLiteral("<a style='color: #4DFCE4;' href=")));
}

TEST_F(campaigns_overlay, values_out_of_range_are_clamped)
{
    auto form = std::make_unique<campaigns_overlay_fm_c>(&owner);
    form->add_page(7, QStringLiteral("a"), QString(), QString(), QString(), QString(), 1, 9, 0);
    form->add_page(3, QStringLiteral("b"), QString(), QString(), QString(), QString(), 2, 2, 4);
    ASSERT_EQ(form->pages().size(), 2);
    EXPECT_EQ(form->pages()[0].layout, 2);
    EXPECT_EQ(form->pages()[0].size, 1);
    EXPECT_EQ(form->pages()[0].position, 1);
    EXPECT_EQ(form->pages()[1].position, 4);
    EXPECT_EQ(form->card_size(), QSize(710, 400));
}

TEST_F(campaigns_overlay, the_link_button_shows_for_web_links_only)
{
    auto form = std::make_unique<campaigns_overlay_fm_c>(&owner);
    struct row {
        const char *url;
        bool shown;
    };
    const row rows[] = {{"https://shop.test/", true},  {"mailto:team@shop.test", false},
                        {"http://a.test/x", true},     {"", false},
                        {"https://shop.test/b", true}, {"ftp://files.test/", false},
                        {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
                        {"not a link", false}};
    for (const row &r : rows)
        form->add_page(1, QStringLiteral("t"), QString(), QLatin1String(r.url), QStringLiteral("OPEN"), QString(), 1, 1,
                       1);
    form->show_overlay();
    for (const row &r : rows) {
        // Each page decides for itself: a refused link after an accepted one hides the button.
        EXPECT_EQ(shown(form.get(), "btn_open_link"), r.shown) << r.url;
        form->rightArrowClicked();
    }
    EXPECT_EQ(child<QAbstractButton>(form.get(), "btn_open_link")->text(), QStringLiteral("OPEN"));
}

TEST_F(campaigns_overlay, links_in_a_description_reach_the_desktop_for_web_and_mail_only)
{
    const QStringList schemes{QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("ftp"),
                              QStringLiteral("smb")};
    rig::browser desktop(schemes);
    auto form = make(1);
    auto *description = child<QLabel>(form.get(), "lb_description_1_page_0");
    for (const char *address : {"https://shop.test/a", "mailto:team@shop.test", "ftp://files.test/", "smb://nas/share"})
        Q_EMIT description->linkActivated(QLatin1String(address));
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl(QStringLiteral("https://shop.test/a")),
                                           QUrl(QStringLiteral("mailto:team@shop.test"))}));
}

TEST_F(campaigns_overlay, reports_the_tick_after_the_queue_and_before_the_host_closes_it)
{
    for (const bool ticked : {true, false}) {
        owner.calls.clear();
        auto form = make(2);
        form->show_overlay();
        faded_in(form.get());
        auto *box = child<QCheckBox>(form.get(), "cb_show_again");
        EXPECT_FALSE(box->isChecked());
        box->click();
        if (!ticked)
            box->click();
        child<QAbstractButton>(form.get(), "btn_ok")->click();
        ASSERT_TRUE(rig::wait_until([&] { return owner.calls.size() == 2; }));
        const QString answer = ticked ? QStringLiteral("owner true") : QStringLiteral("owner false");
        EXPECT_EQ(owner.calls, (std::vector<QString>{QStringLiteral("queue"), answer}));
        EXPECT_EQ(kernel.host->top(), nullptr);
        form.reset();
        EXPECT_EQ(owner.calls.size(), 4u) << "the destructor tells both once more";
        EXPECT_EQ(owner.calls.back(), answer + QStringLiteral(" (after close)"));
    }
}

TEST_F(campaigns_overlay, an_owner_may_delete_it_in_its_callback)
{
    owner.form = make(1).release();
    owner.delete_on_close = true;
    QPointer<campaigns_overlay_fm_c> alive(owner.form);
    owner.form->show_overlay();
    faded_in(owner.form);
    child<QAbstractButton>(owner.form, "btn_close")->click();
    ASSERT_TRUE(rig::wait_until([&] { return alive.isNull(); }));
    EXPECT_EQ(kernel.host->top(), nullptr) << "it left the host as it died";
}

TEST_F(campaigns_overlay, a_picture_that_cannot_be_fetched_leaves_the_default)
{
    auto form = std::make_unique<campaigns_overlay_fm_c>(&owner);
    form->add_page(2, QStringLiteral("t"), QString(), QString(), QString(), QStringLiteral("file:///etc/hostname"), 1,
                   1, 3);
    form->show_overlay();
    auto *image = child<QLabel>(form.get(), "lb_image");
    const QImage shown_first = image->pixmap().toImage();
    ASSERT_FALSE(shown_first.isNull()) << "the default picture";
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(image->pixmap().toImage(), shown_first);
}

TEST_F(campaigns_overlay, the_narrow_card_keeps_the_default_picture_shown_before_it)
{
    const auto add = [](campaigns_overlay_fm_c &form, int size) {
        form.add_page(3, QStringLiteral("t"), QString(), QString(), QString(), QString(), 1, size, 1);
    };
    const auto image = [](campaigns_overlay_fm_c &form) { return child<QLabel>(&form, "lb_image"); };
    campaigns_overlay_fm_c fresh(&owner);
    add(fresh, 3);
    fresh.show_overlay();
    EXPECT_TRUE(image(fresh)->pixmap().isNull()) << "no default has been loaded yet";
    fresh.hide();
    kernel.host->close_form(&fresh);

    campaigns_overlay_fm_c form(&owner);
    add(form, 1);
    add(form, 3);
    form.show_overlay();
    const QImage tall = image(form)->pixmap().toImage();
    ASSERT_FALSE(tall.isNull());
    form.rightArrowClicked();
    const QImage kept = image(form)->pixmap().toImage();
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.pixel(kept.width() / 2, kept.height() / 2), tall.pixel(tall.width() / 2, tall.height() / 2));
}

TEST_F(campaigns_overlay, a_card_with_its_picture_on_the_left_places_every_position_as_the_first)
{
    struct placed {
        QRect stack, ok, link, check;
        bool operator==(const placed &) const = default;
    };
    for (int size : {1, 2, 3}) {
        placed first;
        for (int position : {1, 3, 4}) {
            campaigns_overlay_fm_c form(&owner);
            form.add_page(3, QStringLiteral("t"), long_text, QStringLiteral("https://shop.test/"),
                          QStringLiteral("SHOP NOW"), QString(), 1, size, position);
            form.show_overlay();
            faded_in(&form);
            const placed now{child(&form, "wg_stack_content")->geometry(), child(&form, "btn_ok")->geometry(),
                             child(&form, "btn_open_link")->geometry(), child(&form, "cb_show_again")->geometry()};
            // The texts end above the check box and the buttons, inside the card.
            EXPECT_LE(now.stack.bottom(), now.check.top()) << size;
            EXPECT_FALSE(now.stack.intersects(now.ok) || now.stack.intersects(now.link)) << size;
            if (position == 1)
                first = now;
            else
                EXPECT_TRUE(now == first) << size << " " << position;
            form.hide();
            kernel.host->close_form(&form);
        }
    }
}

/// Two pages whose pictures the listener holds, the first one's until the second page is shown.
struct late_pictures {
    held_pictures server;
    server_connection_c connection{QStringLiteral("/pictures"), QStringLiteral("pictures"), false};
    const QString first = server.url(QStringLiteral("/first.png"));
    const QString second = server.url(QStringLiteral("/second.png"));

    /// `turn` shows the second page of the shown form; its picture stays what it was then until
    /// its own picture comes.
    void check(QWidget &form, const std::function<void()> &turn)
    {
        ASSERT_TRUE(rig::wait_until([&] { return server.holds(QStringLiteral("/first.png")); }));
        turn();
        ASSERT_TRUE(rig::wait_until([&] { return server.holds(QStringLiteral("/second.png")); }));
        auto *image = form.findChild<QLabel *>(QStringLiteral("lb_image"));
        const QImage turned = image->pixmap().toImage();

        server.answer(QStringLiteral("/first.png"), Qt::red);
        ASSERT_TRUE(rig::wait_until([&] { return !fetching(connection, first); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(image->pixmap().toImage(), turned) << "the first page's picture is not shown on the second";
        server.answer(QStringLiteral("/second.png"), Qt::green);
        EXPECT_TRUE(rig::wait_until([&] { return centre_of(image) == QColor(Qt::green); }));
    }
};

TEST_F(campaigns_overlay, a_late_picture_never_lands_on_another_page)
{
    late_pictures pictures;
    campaigns_overlay_fm_c form(&owner);
    form.set_connection(&pictures.connection);
    for (const QString &url : {pictures.first, pictures.second})
        form.add_page(2, QStringLiteral("t"), QString(), QString(), QString(), url, 1, 1, 3);
    form.show_overlay();
    pictures.check(form, [&] { form.rightArrowClicked(); });
    form.hide();
    kernel.host->close_form(&form);
}

TEST_F(campaigns_overlay, a_late_picture_never_lands_on_another_notice)
{
    late_pictures pictures;
    activity_notification_overlay_fm_c form(nullptr);
    form.set_connection(&pictures.connection);
    for (const QString &url : {pictures.first, pictures.second})
        form.add_page(QStringLiteral("t"), QString(), QString(), url, 1);
    form.show_overlay();
    pictures.check(form, [&] { form.okButtonClicked(); });
    form.hide();
    kernel.host->close_form(&form);
}

TEST_F(campaigns_overlay, the_notice_form_grows_with_a_tall_picture)
{
    held_pictures server;
    server_connection_c connection{QStringLiteral("/pictures"), QStringLiteral("pictures"), false};
    activity_notification_overlay_fm_c form(nullptr);
    form.set_connection(&connection);
    for (const QString &path : {QStringLiteral("/wide.png"), QStringLiteral("/tall.png")})
        form.add_page(QStringLiteral("t"), QString(), QString(), server.url(path), 1);
    form.show_overlay();
    auto *image = form.findChild<QLabel *>(QStringLiteral("lb_image"));
    auto *ok = form.findChild<QWidget *>(QStringLiteral("btn_ok"));
    ASSERT_TRUE(image && ok);

    ASSERT_TRUE(rig::wait_until([&] { return server.holds(QStringLiteral("/wide.png")); }));
    server.answer(QStringLiteral("/wide.png"), Qt::red);
    ASSERT_TRUE(rig::wait_until([&] { return centre_of(image) == QColor(Qt::red); }));
    const int beside_wide = form.height();

    form.okButtonClicked();
    ASSERT_TRUE(rig::wait_until([&] { return server.holds(QStringLiteral("/tall.png")); }));
    server.answer(QStringLiteral("/tall.png"), Qt::green, {1000, 2000});
    ASSERT_TRUE(rig::wait_until([&] { return centre_of(image) == QColor(Qt::green); }));
    EXPECT_GT(form.height(), beside_wide);
    // The picture and the button below it both fit.
    EXPECT_GE(form.height(), image->height() + ok->height() + 40);
    form.hide();
    kernel.host->close_form(&form);
}

TEST(rich_text, cleaning_drops_fonts_and_empty_spans_only)
{
    struct row {
        const char *in;
        const char *out;
    };
    const row rows[] = {
        {"<span style=\"font-family: Arial;font-size: 12px;color: red\">x</span>",
         "<span style=\"color: red\">x</span>"},
        {"<span style=\"font-family: Arial\">x</span>", "<span style=\"\">x</span>"},
        {"a<span>  </span>b<span class=\"c\"></span>", "ab<span class=\"c\"></span>"},
        {"plain text", "plain text"},
    };
    for (const row &r : rows)
        EXPECT_EQ(clean_rich_text(QLatin1String(r.in)), QLatin1String(r.out)) << r.in;
    EXPECT_EQ(colour_links(QStringLiteral("<A href=\"x\">")), QStringLiteral("<A href=\"x\">"));
}

TEST_F(campaigns_overlay, screenshots_of_every_layout)
{
    struct row {
        int layout;
        int size;
        const char *name;
    };
    const row rows[] = {{1, 1, "top_small"}, {2, 1, "top"},        {2, 2, "top_large"},  {2, 3, "top_narrow"},
                        {3, 1, "left"},      {3, 2, "left_large"}, {3, 3, "left_narrow"}};
    for (const row &r : rows) {
        campaigns_overlay_fm_c form(&owner);
        form.add_page(r.layout, QStringLiteral("Autumn sale on wireless mice"), long_text,
                      QStringLiteral("https://shop.test/"), QStringLiteral("SHOP NOW"), QString(), 1, r.size, 3);
        form.add_page(r.layout, QStringLiteral("Second"), long_text, QString(), QString(), QString(), 2, r.size, 3);
        form.show_overlay();
        faded_in(&form);
        EXPECT_EQ(child<QAbstractButton>(&form, "btn_ok")->text(), QStringLiteral("Ok")) << r.name;
        const QString shot = QStringLiteral("overlay_campaigns_%1").arg(QLatin1String(r.name));
        rig::save_screenshot(kernel.host->grab(), shot);
        form.hide();
        kernel.host->close_form(&form);
    }
}

TEST_F(campaigns_overlay, server_notices_step_with_next_and_end_with_ok)
{
    struct notice_owner : server_notification_overlay_owner_i {
        void on_server_notification_overlay_close(bool stop) override { answers.push_back(stop); }
        std::vector<bool> answers;
    } notices;
    for (int pages : {0, 1, 3}) {
        notices.answers.clear();
        auto form = std::make_unique<server_notification_overlay_fm_c>(&notices);
        form->update_layout();
        for (int i = 0; i < pages; ++i)
            form->add_page(QStringLiteral("Notice %1").arg(i), QStringLiteral("<span>  </span>text"));
        form->show_overlay();
        auto *ok = child<QAbstractButton>(form.get(), "btn_ok");
        if (pages == 3) {
            EXPECT_EQ(ok->text(), QStringLiteral("Next"));
            ok->click();
            EXPECT_EQ(form->current_page(), 1);
            EXPECT_EQ(ok->text(), QStringLiteral("Next"));
            ok->click();
            EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
            EXPECT_EQ(child<QLabel>(form.get(), "lb_description_1_page_2")->text(), QStringLiteral("text"));
            child<QCheckBox>(form.get(), "cb_show_again")->click();
        }
        ok->click();
        ASSERT_TRUE(rig::wait_until([&] { return !notices.answers.empty(); })) << pages;
        EXPECT_EQ(notices.answers.front(), pages == 3) << pages;
        const QWidget *panel = child(form.get(), "wg_background");
        EXPECT_LE(panel->height(), 400);
        EXPECT_GE(panel->height(), 300);
    }
}

TEST(server_notice_header, its_drawing_paints_nothing_in_the_margins_of_the_taller_picture)
{
    const QImage header = QImage(QStringLiteral(":/resource/graphic/general/background_download_orvex1.png"))
                              .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(header.isNull());
    const auto clear_row = [&](int y) {
        for (int x = 0; x < header.width(); ++x)
            if (qAlpha(header.pixel(x, y)) != 0)
                return false;
        return true;
    };
    int top = 0, bottom = 0;
    while (top < header.height() && clear_row(top))
        ++top;
    while (bottom < header.height() && clear_row(header.height() - 1 - bottom))
        ++bottom;
    ASSERT_GT(top, 0) << "the drawing is wider than the picture's shape, so it leaves margins above and below";
    EXPECT_LE(std::abs(top - bottom), 1) << "no line of the drawing shows below its view box";
}
