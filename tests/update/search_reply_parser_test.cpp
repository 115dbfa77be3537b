// A search reply read into package records, notifications and the versions kept in Update.ini.
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "update/search_reply_parser.h"
#include "update/update_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace update_test;

namespace {

class search_reply_parser : public kernel_fixture {
protected:
    void SetUp() override
    {
        QDir(update_dir()).removeRecursively();
        kernel_fixture::SetUp();
    }

    search_reply parse(const char *json)
    {
        search_reply_parser_c parser(books, stop);
        return parser.parse(QJsonDocument::fromJson(json).object().toVariantMap());
    }
    QString ini(const QString &group, const QString &key) const
    {
        return settings_file(update_dir(), QStringLiteral("Update.ini")).value(group, key).toString();
    }

    update_books_c books{update_dir()};
    std::atomic<bool> stop = false;
};

TEST_F(search_reply_parser, a_current_suite_records_the_installed_version_and_no_package)
{
    const search_reply reply = parse(R"({"Software": {}, "Hardware": {}})");
    EXPECT_TRUE(reply.result.isEmpty());
    EXPECT_EQ(ini(QStringLiteral("ORVEX_II"), QStringLiteral("Dll")), get_dll_version(suite));
}

TEST_F(search_reply_parser, the_suite_and_its_shared_packages_become_records)
{
    const search_reply reply = parse(R"({
        "Software": {"Version": "9.1.0", "JsonVersion": "44",
                     "Update": {"Hash": "abc", "Size": 5000000000, "File": "https://cdn/suite"},
                     "External": [{"Area": "qt_SOFTWARE", "Version": "6.5", "Hash": "h3", "Size": 3, "File": "f3"},
                                  {"Area": "Dolby driver", "Version": "2", "File": "f175"},
                                  {"Area": "Device_Json", "Version": "8", "File": "f2"},
                                  {"Area": "anything", "Version": "9", "File": "f2b"}],
                     "Notifications": [{"Id": 7, "Title": "Hi", "Start": "2026-01-01T00:00:00",
                                        "Color": {"Bg": "#102030", "Font": "#ffffff"}, "Mode": {"Id": 2, "Name": "m"}}]},
        "ReleaseTextNotesLink": {"allLanguages": "https://cdn/notes", "allLanguagesHash": "nh"}})");
    ASSERT_EQ(reply.result.value(suite).size(), 1);
    const update_info record = *reply.result.value(suite).first();
    EXPECT_EQ(record.kind, QStringLiteral("Dll"));
    EXPECT_EQ(record.latest_version, read_version(QStringLiteral("9.1.0")));
    EXPECT_EQ(record.record_version, record.latest_version);
    EXPECT_EQ(record.json_version, QStringLiteral("44"));
    EXPECT_EQ(record.size, 5000000000LL);
    EXPECT_EQ(record.page_link, QStringLiteral("https://cdn/suite"));
    EXPECT_EQ(reply.result.value(3).size(), 1);
    EXPECT_EQ(reply.result.value(175).size(), 1);
    EXPECT_EQ(reply.result.value(2).size(), 2);
    EXPECT_EQ(reply.change_log_link, QStringLiteral("https://cdn/notes"));
    EXPECT_EQ(reply.change_log_hash, QStringLiteral("nh"));
    ASSERT_EQ(reply.notifications.value(suite).size(), 1);
    const notification_info note = reply.notifications.value(suite).first();
    EXPECT_EQ(note.id, 7);
    EXPECT_EQ(note.background, QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(note.mode_id, 2);
    EXPECT_EQ(note.start_time.date(), QDate(2026, 1, 1));
    EXPECT_EQ(ini(QStringLiteral("ORVEX_II"), QStringLiteral("Dll")), QStringLiteral("9.1.0"));
}

TEST_F(search_reply_parser, a_device_record_already_fetched_adds_nothing)
{
    const installed_versions installed({{QStringLiteral("Devices/ORVEX_SAMPLE"), QStringLiteral("1.0.0")},
                                        {QStringLiteral("Firmware/ORVEX_SAMPLE"), QStringLiteral("4.0")},
                                        {QStringLiteral("Images/ORVEX_SAMPLE"), QStringLiteral("1.0")}});
    ASSERT_TRUE(update_books_c::is_type_installed(mouse));
    books.set_autoupdate_version(mouse, read_version(QStringLiteral("5.0")));
    const char *json = R"({"Software": {}, "Hardware": {"3a17": {"1001": {"Autoupdate": {
        "Version": "5.0", "Dll": {"Version": "9.9", "File": "https://cdn/m"}}}}}})";
    EXPECT_TRUE(parse(json).result.value(mouse).isEmpty());
    EXPECT_TRUE(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Dll")).isEmpty());

    // A newer device record lists the newer kind.
    books.set_autoupdate_version(mouse, read_version(QStringLiteral("4.9")));
    EXPECT_EQ(parse(json).result.value(mouse).size(), 1);
    EXPECT_EQ(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Dll")), QStringLiteral("9.9"));
}

TEST_F(search_reply_parser, device_kinds_become_records_and_an_empty_kind_keeps_the_installed_version)
{
    const search_reply reply = parse(R"({"Software": {}, "Hardware": {"3A17": {"1001": {
        "Autoupdate": {"Version": "3.0", "JsonVersion": "j3",
                       "Dll": {"Version": "1.5.0", "Hash": "h", "Size": 10, "File": "https://cdn/dll"},
                       "FIRMWARE": {"Version": "4.2", "File": "https://cdn/fw"},
                       "Images": {},
                       "Other": {"Version": "9"}},
        "Notifications": [{"Id": 3}]}}}})");
    const auto records = reply.result.value(mouse);
    ASSERT_EQ(records.size(), 2);
    QStringList kinds;
    for (const update_ptr &record : records) {
        kinds.append(record->kind);
        EXPECT_EQ(record->record_version, read_version(QStringLiteral("3.0")));
        EXPECT_EQ(record->json_version, QStringLiteral("j3"));
    }
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("Dll"), QStringLiteral("FIRMWARE")}));
    EXPECT_EQ(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Dll")), QStringLiteral("1.5.0"));
    EXPECT_EQ(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Images")),
              update_books_c::installed_version(mouse, QStringLiteral("Images")).toString());
    EXPECT_EQ(reply.notifications.value(mouse).size(), 1);
}

TEST_F(search_reply_parser, a_stop_ends_the_parse_between_its_steps)
{
    stop = true;
    const search_reply reply = parse(
        R"({"Software": {}, "Hardware": {"3a17": {"1001": {"Autoupdate": {"Version": "3", "Dll": {"Version": "2"}}}}},
                  "Notifications": [{"Id": 1}]})");
    EXPECT_TRUE(reply.result.isEmpty());
    EXPECT_TRUE(reply.notifications.isEmpty());
}

}
