// The licence agreement with the real kernel and main window against the loopback server.
#include "kernel/kernel_fixture.h"
#include "rig/content_server.h"
#include "rig/files.h"
#include "rig/page_keys.h"
#include "rig/qt_messages.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "server/eula/eula_handler.h"
#include "server/eula/eula_overlay_fm.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

const QString eula_route = QStringLiteral("/orvex2/eula.json");

rig::content_server &server()
{
    static rig::content_server instance(rig::test_aes_key());
    return instance;
}

QString long_agreement()
{
    QString html = QStringLiteral("<p>Read the <a href=\"https://example.com/terms\">terms</a> first.</p>");
    for (int i = 1; i <= 60; ++i)
        html += QStringLiteral("<p>Section %1. The software is licensed, not sold.</p>").arg(i);
    return html;
}

QJsonObject agreement(const QString &release, const QString &content = long_agreement())
{
    return {{QStringLiteral("status"), 200},
            {QStringLiteral("body"), QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("Release"), release},
                                                                                 {QStringLiteral("Content"), content},
                                                                                 {QStringLiteral("Extra"), 1}})
                                                           .toJson())}};
}

QJsonObject status(int code)
{
    return {{QStringLiteral("status"), code}, {QStringLiteral("body"), QString()}};
}

void save_screenshot(QWidget *widget, const QString &name)
{
    rig::save_screenshot(widget, name);
}

QString eula_folder()
{
    return data_dir() + QStringLiteral("EULA/");
}

/// Each test starts the kernel itself, after it has set up the server's answers.
class eula : public kernel_fixture {
protected:
    eula() : kernel_fixture(true) {}

    void SetUp() override
    {
        ASSERT_TRUE(server().ready());
        server().set_routes({});
        server().clear_requests();
        server().write_deployment(rig::test_api_key(), rig::test_aes_key());
        QDir(eula_folder()).removeRecursively();
    }
    void TearDown() override
    {
        stop();
        qunsetenv("ORVEX_DEPLOYMENT");
    }

    void start()
    {
        kernel_fixture::SetUp();
        m_started = true;
    }
    void stop()
    {
        if (m_started)
            kernel_fixture::TearDown();
        m_started = false;
    }
    /// Starts the kernel and waits for this run's request to be answered.
    void start_and_wait_for_answer()
    {
        const int before = server().requests(eula_route).size();
        start();
        ASSERT_TRUE(rig::wait_until([&] { return server().requests(eula_route).size() > before; }));
    }

    eula_overlay_fm_c *overlay() const
    {
        return kernel->main_form() ? kernel->main_form()->findChild<eula_overlay_fm_c *>() : nullptr;
    }

    void accept(eula_overlay_fm_c *form)
    {
        auto *box = form->findChild<zorvik_check_box_c *>(QStringLiteral("cb_accept_eula"));
        auto *agree = form->findChild<zorvik_solid_button_c *>(QStringLiteral("btn_agree"));
        auto *bar = form->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_FALSE(box->isEnabled()) << "the text has not been read to its end";
        EXPECT_FALSE(agree->isEnabled());
        bar->setValue(bar->maximum() / 2);
        EXPECT_FALSE(box->isEnabled());
        bar->setValue(bar->maximum());
        ASSERT_TRUE(box->isEnabled());
        box->setChecked(true);
        ASSERT_TRUE(agree->isEnabled());
        agree->click();
    }

    /// How many lines of the agreement's log end a check without an answer.
    static int failed_checks()
    {
        const QString log = rig::log_text(data_dir() + QStringLiteral("Log/EULA"));
        return int(log.count(QLatin1String("Request EULA failed")) + log.count(QLatin1String("Unknown server reply")) +
                   log.count(QLatin1String("without a release and a content")));
    }

    QByteArray confirmation() const { return rig::read_file(eula_folder() + QStringLiteral("confirmation.ini")); }

    bool m_started = false;
};

TEST_F(eula, a_new_agreement_is_shown_accepted_and_not_asked_again_after_a_404)
{
    server().route(QStringLiteral("GET"), eula_route, agreement(QStringLiteral("2025-11-24")));
    start_and_wait_for_answer();
    ASSERT_TRUE(rig::wait_until([&] { return kernel->eula_handler()->is_checked(); }));
    EXPECT_FALSE(kernel->is_eula_agreed());
    const auto first = server().requests(eula_route).last();
    EXPECT_EQ(first.header(QStringLiteral("Accept-Version")), QLatin1String("1"));
    EXPECT_EQ(first.header(QStringLiteral("Accept-Key")), rig::test_api_key());
    EXPECT_EQ(first.header(QStringLiteral("Accept-Language")), QLatin1String("en"));
    EXPECT_FALSE(first.headers.contains(QStringLiteral("accept-release")));
    const QJsonObject cached = QJsonDocument::fromJson(rig::read_file(eula_folder() + "eula.json")).object();
    EXPECT_EQ(cached.value(QLatin1String("Release")).toString(), QLatin1String("2025-11-24"));
    EXPECT_EQ(cached.value(QLatin1String("Extra")).toInt(), 1) << "other members stay in the file";

    // The window opens after the check: the agreement is asked for at once.
    kernel->show_main_window();
    eula_overlay_fm_c *form = overlay();
    ASSERT_TRUE(form);
    ASSERT_TRUE(rig::wait_until([&] { return form->fade_effect()->opacity() >= 1.0; }));
    EXPECT_EQ(form->display_date(), QLatin1String("November 24, 2025"));
    // The bar's buttons line up from its right edge, 12 px below its top.
    const auto *bottom = form->findChild<QWidget *>(QStringLiteral("wg_bottom"));
    ASSERT_NE(bottom, nullptr);
    const QWidget *previous = nullptr;
    for (const char *name : {"btn_agree", "btn_cancel", "btn_download"}) {
        SCOPED_TRACE(name);
        const auto *button = bottom->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->y(), 12);
        const int right = previous ? previous->x() - 12 : bottom->width() - 24;
        EXPECT_EQ(button->geometry().right() + 1, right);
        previous = button;
    }
    save_screenshot(kernel->main_form(), QStringLiteral("eula_overlay"));
    kernel->eula_handler()->show_eula_overlay();
    EXPECT_EQ(kernel->main_form()->findChildren<eula_overlay_fm_c *>().size(), 1);

    QPointer<eula_overlay_fm_c> alive(form);
    accept(form);
    ASSERT_TRUE(rig::wait_until([&] { return !alive; }));
    EXPECT_TRUE(kernel->is_eula_agreed());
    EXPECT_TRUE(confirmation().contains("Release=2025-11-24"));
    EXPECT_TRUE(confirmation().contains("Agree=1"));
    EXPECT_TRUE(kernel->has_main_window());
    stop();

    // The next start sends the cached release; the 404 says that it is still the current one.
    server().route(QStringLiteral("GET"), eula_route, status(404));
    start_and_wait_for_answer();
    EXPECT_TRUE(kernel->is_eula_agreed()) << "the stored answer counts while the check is open";
    ASSERT_TRUE(rig::wait_until([&] { return kernel->eula_handler()->is_checked(); }));
    EXPECT_EQ(server().requests(eula_route).last().header(QStringLiteral("Accept-Release")),
              QLatin1String("2025-11-24"));
    kernel->show_main_window();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(kernel->is_eula_agreed());
    stop();

    // A newer release is asked for again.
    server().route(QStringLiteral("GET"), eula_route, agreement(QStringLiteral("2026-02-01")));
    start();
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return overlay() != nullptr; }));
    EXPECT_FALSE(kernel->is_eula_agreed());
}

TEST_F(eula, declining_closes_the_window)
{
    server().route(QStringLiteral("GET"), eula_route, agreement(QStringLiteral("2025-11-24")));
    start();
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return overlay() != nullptr; }));
    eula_overlay_fm_c *form = overlay();
    ASSERT_TRUE(rig::wait_until([&] { return form->fade_effect()->opacity() >= 1.0; }));
    auto *tabs = form->findChild<QStackedWidget *>(QStringLiteral("tabWidget"));
    // Only the buttons and Esc turn the pages.
    rig::expect_ctrl_tab_turns_no_page(tabs, tabs->currentWidget());
    QTest::keyClick(form, Qt::Key_Escape);
    ASSERT_EQ(tabs->currentWidget()->objectName(), QLatin1String("tab_confirm"));
    rig::expect_ctrl_tab_turns_no_page(tabs, tabs->currentWidget());
    save_screenshot(kernel->main_form(), QStringLiteral("eula_overlay_decline"));
    form->findChild<QPushButton *>(QStringLiteral("btn_go_back"))->click();
    EXPECT_EQ(tabs->currentWidget()->objectName(), QLatin1String("tab_eula"));
    QTest::keyClick(form, Qt::Key_Escape);
    form->findChild<QPushButton *>(QStringLiteral("btn_close"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return !kernel->has_main_window(); }));
    EXPECT_TRUE(confirmation().contains("Agree=0"));
    EXPECT_FALSE(kernel->is_eula_agreed());
}

TEST_F(eula, a_short_text_can_be_accepted_without_scrolling)
{
    server().route(QStringLiteral("GET"), eula_route,
                   agreement(QStringLiteral("2025-11-24"), QStringLiteral("<p>Short.</p>")));
    start();
    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return overlay() != nullptr; }));
    auto *box = overlay()->findChild<zorvik_check_box_c *>(QStringLiteral("cb_accept_eula"));
    ASSERT_TRUE(rig::wait_until([&] { return box->isEnabled(); }));
}

TEST_F(eula, failed_checks_change_nothing)
{
    const QByteArray cached = QJsonDocument(QJsonObject{{QStringLiteral("Release"), QStringLiteral("2025-11-24")},
                                                        {QStringLiteral("Content"), QStringLiteral("<p>Old</p>")}})
                                  .toJson();
    const QJsonObject answers[] = {
        agreement(QString()),
        {{QStringLiteral("body"), QStringLiteral("{\"Release\":\"2025-12-01\"}")}},
        {{QStringLiteral("body"), QStringLiteral("[1,2]")}},
        {{QStringLiteral("body"), QStringLiteral("not json")}},
        {{QStringLiteral("body"), QStringLiteral("{\"Release\":5,\"Content\":[]}")}},
        status(500),
        {{QStringLiteral("body"),
          QString::fromUtf8(agreement(QStringLiteral("2025-12-01")).value("body").toString().toUtf8())},
         {QStringLiteral("cut_after"), 20}},
        {{QStringLiteral("redirect"), server().url(QStringLiteral("/elsewhere"))}},
    };
    server().route(QStringLiteral("GET"), QStringLiteral("/elsewhere"), agreement(QStringLiteral("2025-12-01")));
    for (const QJsonObject &answer : answers) {
        SCOPED_TRACE(QJsonDocument(answer).toJson().toStdString());
        rig::write_file(eula_folder() + QStringLiteral("eula.json"), cached);
        rig::write_file(eula_folder() + QStringLiteral("confirmation.ini"), "[General]\nRelease=2025-11-24\nAgree=1\n");
        server().route(QStringLiteral("GET"), eula_route, answer);
        const int failures = failed_checks();
        start_and_wait_for_answer();
        ASSERT_TRUE(rig::wait_until([&] { return failed_checks() > failures; }));
        EXPECT_FALSE(kernel->eula_handler()->is_checked());
        EXPECT_TRUE(kernel->is_eula_agreed());
        EXPECT_EQ(rig::read_file(eula_folder() + QStringLiteral("eula.json")), cached);
        kernel->show_main_window();
        EXPECT_EQ(overlay(), nullptr);
        stop();
    }
}

TEST_F(eula, an_agreement_and_an_answer_named_in_other_case_count_and_stay_the_only_ones)
{
    const QByteArray cached = QJsonDocument(QJsonObject{{QStringLiteral("Release"), QStringLiteral("2025-11-24")},
                                                        {QStringLiteral("Content"), QStringLiteral("<p>Old</p>")}})
                                  .toJson();
    const QStringList spellings[] = {{QStringLiteral("EULA.JSON"), QStringLiteral("CONFIRMATION.INI")},
                                     {QStringLiteral("Eula.json"), QStringLiteral("Confirmation.ini")}};
    server().route(QStringLiteral("GET"), eula_route, status(404));
    for (const QStringList &names : spellings) {
        SCOPED_TRACE(names.join(u' ').toStdString());
        QDir(eula_folder()).removeRecursively();
        ASSERT_TRUE(rig::write_file(eula_folder() + names[0], cached));
        ASSERT_TRUE(rig::write_file(eula_folder() + names[1], "[general]\nrelease=2025-11-24\nagree=1\n"));
        start_and_wait_for_answer();
        ASSERT_TRUE(rig::wait_until([&] { return kernel->eula_handler()->is_checked(); }));
        EXPECT_EQ(server().requests(eula_route).last().header(QStringLiteral("Accept-Release")),
                  QLatin1String("2025-11-24"));
        EXPECT_TRUE(kernel->is_eula_agreed());
        kernel->show_main_window();
        EXPECT_EQ(overlay(), nullptr);
        stop();
        QStringList held = QDir(eula_folder()).entryList(QDir::Files);
        held.sort(Qt::CaseInsensitive);
        EXPECT_EQ(held, (QStringList{names[1], names[0]}));
    }
}

TEST_F(eula, a_404_without_a_cached_agreement_is_no_answer)
{
    server().route(QStringLiteral("GET"), eula_route, status(404));
    const int failures = failed_checks();
    start_and_wait_for_answer();
    ASSERT_TRUE(rig::wait_until([&] { return failed_checks() > failures; }));
    EXPECT_FALSE(kernel->eula_handler()->is_checked());
    kernel->show_main_window();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(QFile::exists(eula_folder() + QStringLiteral("eula.json")));
}

TEST_F(eula, an_untrusted_certificate_changes_nothing)
{
    server().write_deployment(rig::test_api_key(), rig::test_aes_key(), QStringLiteral("Production"), QString());
    server().route(QStringLiteral("GET"), eula_route, agreement(QStringLiteral("2025-11-24")));
    // The update search meets the same certificate and says so when it runs before the test ends.
    rig::expected_warning search(QStringLiteral("^Invalid Base64 input$"), rig::expected_warning::may_come);
    const int failures = failed_checks();
    start();
    ASSERT_TRUE(rig::wait_until([&] { return failed_checks() > failures; }));
    EXPECT_TRUE(server().requests(eula_route).isEmpty());
    EXPECT_FALSE(kernel->eula_handler()->is_checked());
    EXPECT_FALSE(QFile::exists(eula_folder() + QStringLiteral("eula.json")));
}

TEST_F(eula, without_a_host_nothing_is_asked_and_the_agreement_counts_as_accepted)
{
    const QString path = server().folder() + QStringLiteral("/empty.ini");
    rig::write_file(path, "[Production]\nhost=\n");
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(path));
    start();
    kernel->show_main_window();
    EXPECT_TRUE(kernel->is_eula_agreed());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(server().requests().isEmpty());
}

} // namespace
