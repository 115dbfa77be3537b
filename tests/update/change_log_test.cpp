// The release notes: which lines a reader sees, how the client keeps them from the content server,
// and the overlay that message 22 opens over the main window.
#include "mainwindow/orvex_kernel_fm.h"
#include "rig/screenshots.h"
#include "rig/silence_limit.h"
#include "server/help/help_fixture.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "update/auto_updater.h"
#include "update/release_notes.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/forms/version_widget.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTextEdit>

namespace {

QJsonArray note(const QString &text)
{
    return QJsonArray{QJsonObject{{QStringLiteral("Text"), text}}};
}

/// The suite's notes by version and then by language code.
QJsonDocument suite_notes(const QMap<QString, QJsonObject> &versions)
{
    QJsonObject orvex;
    for (auto it = versions.cbegin(); it != versions.cend(); ++it)
        orvex.insert(it.key(), it.value());
    return QJsonDocument(QJsonObject{
        {QStringLiteral("Software"), QJsonObject{{QStringLiteral("Orvex II"), orvex}}},
        {QStringLiteral("Hardware"), QJsonObject()},
    });
}

TEST(release_notes, newest_first_in_the_readers_language_with_english_behind)
{
    const QJsonDocument document = suite_notes({
        {QStringLiteral("1.9.2"), {{QStringLiteral("en"), note(QStringLiteral("nine two"))}}},
        {QStringLiteral("1.10.0"),
         {{QStringLiteral("en"), note(QStringLiteral("ten\n\nmore"))},
          {QStringLiteral("nl"), note(QStringLiteral("tien"))},
          {QStringLiteral("de"), note(QStringLiteral("zehn"))}}},
        {QStringLiteral("1.8.0"), {{QStringLiteral("ja"), note(QStringLiteral("hachi"))}}},
        {QStringLiteral("1.7.0"), {{QStringLiteral("xx"), note(QStringLiteral("unknown"))}}},
    });
    const release_notes notes = read_release_notes(document, 1);
    constexpr u16 english = 0, german = 4;

    const auto shown = release_notes_for(notes, english);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).first, QVersionNumber(1, 10, 0));
    // "en" is what English readers get, whatever other codes of the language say; empty lines stay.
    EXPECT_EQ(shown.at(0).second, (QStringList{QStringLiteral("ten"), QString(), QStringLiteral("more")}));
    EXPECT_EQ(shown.at(1).first, QVersionNumber(1, 9, 2));

    const auto german_shown = release_notes_for(notes, german);
    ASSERT_EQ(german_shown.size(), 2);
    EXPECT_EQ(german_shown.at(0).second, QStringList{QStringLiteral("zehn")});
    EXPECT_EQ(german_shown.at(1).second, QStringList{QStringLiteral("nine two")});

    // The device types read no suite notes; an empty or broken document reads nothing.
    EXPECT_TRUE(read_release_notes(document, 301).isEmpty());
    EXPECT_TRUE(read_release_notes(QJsonDocument::fromJson("not json"), 1).isEmpty());
    EXPECT_EQ(release_notes_language(QStringLiteral("hk")), 1);
    EXPECT_EQ(release_notes_language(QStringLiteral("vi")), -1);
}

class change_log : public help_fixture {
protected:
    void SetUp() override
    {
        help_fixture::SetUp();
        // An update search that runs meanwhile (the client searches for missing modules by
        // itself) would hand the client the notes link of its result: its answer is refused.
        help_server().route(QStringLiteral("POST"), QStringLiteral("/orvex2/autoupdate/en"),
                            encrypted({{QStringLiteral("Nothing"), QJsonObject()}}));
        QDir(change_log_dir()).removeRecursively();
        auto *updater = dynamic_cast<auto_updater_c *>(kernel->auto_updater());
        ASSERT_NE(updater, nullptr);
        client = updater->change_log();
        ASSERT_NE(client, nullptr);
    }
    QString log() const { return rig::log_text(data_dir() + QStringLiteral("Log/ChangeLog")); }
    static QString stored_hash() { return read_settings_string(change_log_c::hash_path(), QStringLiteral("hash")); }

    change_log_c *client = nullptr;
};

TEST_F(change_log, a_device_family_reads_the_notes_of_its_own_devices)
{
    const u16 mouse = get_master_type(get_product_type(0x3a17, 0x1001));
    ASSERT_NE(mouse, 0);
    ASSERT_NE(get_master_type(get_product_type(0x3a17, 0x1002)), mouse);
    const auto device = [](const QString &text) {
        return QJsonObject{
            {QStringLiteral("level"),
             QJsonObject{{QStringLiteral("en"), QJsonObject{{QStringLiteral("notes"),
                                                             QJsonObject{{QStringLiteral("2.1.0"), note(text)}}}}}}}};
    };
    const QJsonDocument document(QJsonObject{
        {QStringLiteral("Hardware"),
         QJsonObject{
             {QStringLiteral("3a17"), QJsonObject{{QStringLiteral("1001"), device(QStringLiteral("mouse"))},
                                                  {QStringLiteral("1002"), device(QStringLiteral("keyboard"))}}}}},
        {QStringLiteral("Software"),
         QJsonObject{{QStringLiteral("Orvex II"),
                      QJsonObject{{QStringLiteral("9.0.0"),
                                   QJsonObject{{QStringLiteral("en"), note(QStringLiteral("suite"))}}}}}}},
    });
    const auto shown = release_notes_for(read_release_notes(document, mouse), 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().first, QVersionNumber(2, 1, 0));
    EXPECT_EQ(shown.first().second, QStringList{QStringLiteral("mouse")});
}

TEST_F(change_log, notes_are_fetched_once_for_each_hash_and_only_valid_ones_are_kept)
{
    rig::content_server &server = help_server();
    const QString path = QStringLiteral("/notes/ReleaseNotes.json");
    const QJsonDocument first =
        suite_notes({{QStringLiteral("1.0.0"), {{QStringLiteral("en"), note(QStringLiteral("first"))}}}});
    server.route(QStringLiteral("GET"), path, plain(QString::fromUtf8(first.toJson())));
    rig::message_recorder messages({MSG_CHANGE_LOG_DOWNLOADED});

    client->set_release_notes(server.url(path), QStringLiteral("hash-1"));
    client->check_release_notes();
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_CHANGE_LOG_DOWNLOADED) == 1; })) << log().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(rig::read_file(change_log_c::notes_path())), first);
    EXPECT_EQ(stored_hash(), QLatin1String("hash-1"));
    const auto request = server.requests(path).last();
    EXPECT_EQ(request.header(QStringLiteral("accept-version")), QLatin1String("1"));
    EXPECT_EQ(request.header(QStringLiteral("accept-key")), rig::test_api_key());

    // The same hash asks for nothing.
    client->check_release_notes();

    // A body that is no document keeps the notes, and the hash, of before.
    server.route(QStringLiteral("GET"), path, plain(QStringLiteral("<html>maintenance</html>")));
    client->set_release_notes(server.url(path), QStringLiteral("hash-2"));
    client->check_release_notes();
    ASSERT_TRUE(rig::wait_until([&] { return log().contains(QLatin1String("the stored ones stay")); }))
        << log().toStdString();
    EXPECT_EQ(server.requests(path).size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(rig::read_file(change_log_c::notes_path())), first);
    EXPECT_EQ(stored_hash(), QLatin1String("hash-1"));

    // The API key goes to no other scheme than https.
    QString http = server.url(path);
    client->set_release_notes(http.replace(QLatin1String("https:"), QLatin1String("http:")), QStringLiteral("hash-3"));
    client->check_release_notes();
    ASSERT_TRUE(rig::wait_until([&] { return log().contains(QLatin1String("isn't an https address")); }))
        << log().toStdString();
    EXPECT_EQ(server.requests(path).size(), 2);
    EXPECT_EQ(messages.count(MSG_CHANGE_LOG_DOWNLOADED), 1);
}

TEST_F(change_log, message_22_shows_the_notes_over_the_main_window)
{
    const QJsonDocument notes = suite_notes({
        {QStringLiteral("1.9.2"),
         {{QStringLiteral("en"), note(QStringLiteral("Quieter fan curves for the sample keyboard.\nThe tray icon "
                                                     "shows the battery of every connected device."))}}},
        {QStringLiteral("1.10.0"),
         {{QStringLiteral("en"),
           note(QStringLiteral("Macros record the delay between keys.\nUpdates are prepared while the suite "
                               "runs and installed on restart.\nThe lighting page remembers the last effect."))},
          {QStringLiteral("nl"), note(QStringLiteral("Macro's nemen de vertraging tussen toetsen op."))}}},
    });
    // Stored under its name in other case.
    ASSERT_TRUE(rig::write_file(change_log_dir() + QStringLiteral("RELEASENOTES.json"), notes.toJson()));
    kernel->show_main_window();
    ASSERT_NE(kernel->main_form(), nullptr);
    kernel->main_form()->resize(1280, 800);

    post_message(MSG_SHOW_CHANGE_LOG, make_payload(qint16(1)));
    ASSERT_TRUE(rig::wait_until([&] { return client->overlay() != nullptr; }));
    change_log_overlay_fm_c *overlay = client->overlay();
    EXPECT_EQ(overlay->product_type(), 1);
    ASSERT_TRUE(rig::wait_until([&] { return !overlay->note_widgets().isEmpty(); }));

    QStringList versions, lines;
    for (QWidget *widget : overlay->note_widgets()) {
        if (auto *header = qobject_cast<version_widget_c *>(widget))
            versions.append(header->version_text());
        else if (auto *text = qobject_cast<QTextEdit *>(widget))
            lines.append(text->toPlainText());
    }
    // Headers name the versions without their trailing zeros.
    EXPECT_EQ(versions, (QStringList{QStringLiteral("1.10"), QStringLiteral("1.9.2")}));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.first(), QLatin1String("Macros record the delay between keys."));

    // One change log at a time.
    post_message(MSG_SHOW_CHANGE_LOG, make_payload(qint16(1)));
    QCoreApplication::processEvents();
    EXPECT_EQ(client->overlay(), overlay);
    EXPECT_EQ(kernel->main_form()->findChildren<change_log_overlay_fm_c *>().size(), 1);

    rig::save_screenshot(kernel->main_form()->grab(), QStringLiteral("change_log_overlay"));

    // The cross in the corner grows under the pointer, answers no key, and closes the notes too.
    auto *close = overlay->findChild<zorvik_scaled_button_c *>(QStringLiteral("btn_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->parentWidget()->objectName(), QLatin1String("wg_content"));
    EXPECT_DOUBLE_EQ(close->scaled_rate(), 1.15);
    EXPECT_EQ(close->iconSize(), QSize(24, 24));
    EXPECT_TRUE(close->shortcut().isEmpty());
    close->click();
    ASSERT_TRUE(rig::wait_until([&] { return client->overlay() == nullptr; }));

    post_message(MSG_SHOW_CHANGE_LOG, make_payload(qint16(1)));
    ASSERT_TRUE(rig::wait_until([&] { return client->overlay() != nullptr; }));
    auto *ok = client->overlay()->findChild<QPushButton *>(QStringLiteral("btn_ok"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_TRUE(rig::wait_until([&] { return client->overlay() == nullptr; }));
}

}

// The notes and their hash, stored under names in other case, are the ones read and replaced:
// the same hash asks for nothing, and new notes land in those files, with none made beside them.
TEST_F(change_log, notes_and_their_hash_in_other_case_are_read_and_written_in_place)
{
    rig::content_server &server = help_server();
    const QString path = QStringLiteral("/notes/ReleaseNotes.json");
    const QJsonDocument old_notes =
        suite_notes({{QStringLiteral("1.0.0"), {{QStringLiteral("en"), note(QStringLiteral("old"))}}}});
    const QJsonDocument new_notes =
        suite_notes({{QStringLiteral("2.0.0"), {{QStringLiteral("en"), note(QStringLiteral("new"))}}}});
    const QString folder = change_log_dir();
    ASSERT_TRUE(rig::write_file(folder + QStringLiteral("releasenotes.JSON"), old_notes.toJson()));
    const QString hash_file = folder + QStringLiteral("CHANGE_LOG.INI");
    ASSERT_TRUE(rig::write_file(hash_file, "[General]\nhash=hash-1\n"));
    // Read-only: the new hash is written once the file is made writable for its user.
    ASSERT_TRUE(QFile::setPermissions(hash_file, QFile::ReadOwner));
    server.route(QStringLiteral("GET"), path, plain(QString::fromUtf8(new_notes.toJson())));
    rig::message_recorder messages({MSG_CHANGE_LOG_DOWNLOADED});

    client->set_release_notes(server.url(path), QStringLiteral("hash-1"));
    client->check_release_notes();

    client->set_release_notes(server.url(path), QStringLiteral("hash-2"));
    client->check_release_notes();
    ASSERT_TRUE(rig::wait_until([&] { return messages.count(MSG_CHANGE_LOG_DOWNLOADED) == 1; })) << log().toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("CHANGE_LOG.INI"), QStringLiteral("releasenotes.JSON")}));
    EXPECT_EQ(QJsonDocument::fromJson(rig::read_file(folder + QStringLiteral("releasenotes.JSON"))), new_notes);
    EXPECT_TRUE(QFile::permissions(hash_file) & QFile::WriteOwner);
    EXPECT_EQ(read_settings_string(hash_file, QStringLiteral("hash")), QLatin1String("hash-2"));
    EXPECT_EQ(server.requests(path).size(), 1) << "the stored hash was the server's first";
}

namespace {

/// The debug output written while it lives; everything else goes on to the handler before it.
class debug_output {
public:
    debug_output() { s_previous = qInstallMessageHandler(&debug_output::handle); }
    ~debug_output() { qInstallMessageHandler(s_previous); }
    static QStringList lines() { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtDebugMsg)
            s_lines.append(text);
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

} // namespace

TEST_F(change_log, notes_that_the_server_never_sends_end_at_the_limit_on_silence_as_a_network_error)
{
    const rig::silence_limit limit(300);
    const debug_output output;
    const QString path = QStringLiteral("/notes/Silent.json");
    help_server().route(
        QStringLiteral("GET"), path,
        QJsonObject{{QStringLiteral("body"), QStringLiteral("{}")}, {QStringLiteral("delay_ms"), 5000}});
    client->set_release_notes(help_server().url(path), QStringLiteral("hash-silent"));
    client->check_release_notes();
    ASSERT_TRUE(rig::wait_until([&] {
        return output.lines().contains(QStringLiteral("Error: \"Operation canceled\""));
    })) << output.lines().join(u'\n').toStdString();
    // Its path writes the error to the debug output alone, and keeps no hash, so that the next
    // check asks again.
    EXPECT_FALSE(log().contains(QLatin1String("request error"))) << log().toStdString();
    EXPECT_NE(stored_hash(), QLatin1String("hash-silent"));
}
