// Notification records: the cache files, merging and the flag maps of the messages.
#include "rig/files.h"
#include "server/notifications/notification_info.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

notification_info record(qint32 id, const QString &title)
{
    notification_info n;
    n.id = id;
    n.title = title;
    return n;
}

} // namespace

TEST(notification_records, a_cache_file_keeps_what_was_stored)
{
    notification_info n = record(4, QStringLiteral("Neue Firmware \u00fcber Nacht"));
    n.is_read = true;
    n.description = QStringLiteral("<a href=\"https://x.test/\">x</a>");
    n.img_url = QStringLiteral("https://cdn.test/p.png");
    n.link = QStringLiteral("https://x.test/");
    n.button = QStringLiteral("Go");
    n.language = QStringLiteral("de");
    n.font = QColor(0x12, 0xab, 0xef);
    n.start_time = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    n.end_time = QDateTime(QDate(2024, 6, 1), QTime(8, 30, 15), Qt::OffsetFromUTC, 7200);
    n.mode_id = 3;
    n.mode_name = QStringLiteral("popup");
    notification_info local = record(5, QStringLiteral("local"));
    local.start_time = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
    const notification_map stored{
        {1, {n, local}}, {10, {record(7, QStringLiteral("ten"))}}, {2, {record(8, QStringLiteral("two"))}}};
    ASSERT_TRUE(save_pc_storage(QStringLiteral("notes_test.json"), stored));

    const QByteArray text = rig::read_file(setting_dir() + QStringLiteral("notes_test.json"));
    EXPECT_TRUE(text.contains(QByteArray("\"title\": \"" + n.title.toUtf8().toBase64() + "\""))) << "texts in Base64";
    EXPECT_TRUE(text.contains("\"language\": \"de\""));
    EXPECT_TRUE(text.contains("\"font\": \"#12abef\""));
    EXPECT_TRUE(text.contains("\"background\": \"#000000\"")) << "an invalid colour";
    EXPECT_TRUE(text.contains("\"end_time\": \"2024-06-01T08:30:15+02:00\""));
    EXPECT_TRUE(text.contains("\"end_time\": \"\""));
    EXPECT_LT(text.indexOf("\"10\""), text.indexOf("\"2\"")) << "members in text order";

    const notification_map loaded = load_pc_storage(QStringLiteral("notes_test.json"));
    ASSERT_EQ(loaded.keys(), (QList<u16>{1, 2, 10}));
    ASSERT_EQ(loaded[1].size(), 2);
    const QList<notification_info> suite = loaded.value(1);
    const notification_info &back = suite[0];
    EXPECT_EQ(back.id, 4);
    EXPECT_TRUE(back.is_read);
    EXPECT_TRUE(back.is_show);
    for (auto field : {&notification_info::title, &notification_info::description, &notification_info::img_url,
                       &notification_info::link, &notification_info::button, &notification_info::language,
                       &notification_info::mode_name})
        EXPECT_EQ(back.*field, n.*field);
    EXPECT_EQ(back.font, n.font);
    EXPECT_EQ(back.background, QColor(Qt::black));
    EXPECT_EQ(back.start_time, n.start_time);
    EXPECT_EQ(back.start_time.timeSpec(), Qt::UTC);
    EXPECT_EQ(back.end_time, n.end_time);
    EXPECT_EQ(back.end_time.offsetFromUtc(), 7200);
    EXPECT_EQ(back.mode_id, 3);
    EXPECT_EQ(suite[1].start_time.timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(suite[1].end_time.isValid());
}

TEST(notification_records, unreadable_files_and_members_load_as_defaults)
{
    if (program_log().folder().isEmpty())
        program_log().open(data_dir(), QStringLiteral("OrvexII"));
    const QString path = setting_dir() + QStringLiteral("notes_test.json");
    // Each damage is logged, and what could not be read is kept for the user's flags in it.
    for (const char *content : {"", "[1, 2]", "not json", "{\"3\": [{\"id\": 9, \"is_read\": tr"}) {
        const qsizetype logged = rig::log_text(program_log().folder()).size();
        QFile::remove(path + QStringLiteral(".damaged"));
        ASSERT_TRUE(rig::write_file(path, content));
        EXPECT_TRUE(load_pc_storage(QStringLiteral("notes_test.json")).isEmpty()) << content;
        EXPECT_TRUE(rig::log_text(program_log().folder())
                        .mid(logged)
                        .contains(QStringLiteral("notification cache %1").arg(path)))
            << content;
        if (*content)
            EXPECT_EQ(rig::read_file(path + QStringLiteral(".damaged")), content);
    }
    QFile::remove(path + QStringLiteral(".damaged"));
    EXPECT_TRUE(load_pc_storage(QStringLiteral("missing.json")).isEmpty());

    ASSERT_TRUE(rig::write_file(path, "{\"abc\": [{\"id\": 9, \"start_time\": \"soon\"}], \"3\": 5}"));
    const notification_map loaded = load_pc_storage(QStringLiteral("notes_test.json"));
    ASSERT_EQ(loaded.value(0).size(), 1) << "a name that is not a number is product type 0";
    const notification_info n = loaded.value(0).value(0);
    EXPECT_EQ(n.id, 9);
    EXPECT_FALSE(n.is_show) << "a missing flag hides it";
    EXPECT_FALSE(n.start_time.isValid());
    EXPECT_FALSE(n.font.isValid());
    EXPECT_TRUE(loaded.value(3).isEmpty());
}

TEST(notification_records, merging_replaces_by_id_and_appends_the_rest)
{
    notification_info replaced = record(1, QStringLiteral("new"));
    replaced.is_read = true;
    notification_map target{
        {1,
         {record(1, QStringLiteral("old")), record(2, QStringLiteral("two")), record(1, QStringLiteral("old twin"))}}};
    merge_notifications({{1, {replaced, record(3, QStringLiteral("three"))}}, {4, {record(1, QStringLiteral("four"))}}},
                        target);
    ASSERT_EQ(target[1].size(), 4);
    EXPECT_EQ(target[1][0].title, QStringLiteral("new"));
    EXPECT_TRUE(target[1][0].is_read);
    EXPECT_EQ(target[1][2].title, QStringLiteral("old twin")) << "only the first of an id";
    EXPECT_EQ(target[1][3].title, QStringLiteral("three"));
    EXPECT_EQ(target[4].size(), 1);

    EXPECT_EQ(find_notification_index(target, 1, 2), 1);
    EXPECT_EQ(find_notification_index(target, 1, 99), -1);
    EXPECT_EQ(find_notification_index(target, 9, 1), -1);
}

TEST(notification_records, flag_maps_read_up_to_the_end_of_their_bytes)
{
    const notification_flag_map flags{{1, {{4, true}, {-2, false}}}, {300, {{7, true}}}};
    const QByteArray payload = flag_map_payload(1, flags);
    qint16 type = 0;
    EXPECT_EQ(read_flag_map_payload(payload, &type), flags);
    EXPECT_EQ(type, 1);

    // Cut inside the second entry: the first stays, whatever the counts claim.
    const notification_flag_map cut = read_flag_map_payload(payload.left(payload.size() - 3));
    EXPECT_EQ(cut.value(1), flags.value(1));
    EXPECT_TRUE(cut.value(300).isEmpty());

    QByteArray huge = QByteArray::fromHex("0001"
                                          "7fffffff"
                                          "0001"
                                          "7fffffff"
                                          "00000004"
                                          "01");
    const notification_flag_map claimed = read_flag_map_payload(huge);
    ASSERT_EQ(claimed.size(), 1);
    EXPECT_EQ(claimed.value(1), (QMap<qint32, bool>{{4, true}}));
    EXPECT_TRUE(read_flag_map_payload(QByteArray()).isEmpty());
    EXPECT_TRUE(read_flag_map_payload(QByteArray("\x00", 1), &type).isEmpty());
    EXPECT_EQ(type, 0);
}

TEST(notification_records, a_cache_named_in_other_case_is_read_and_saved_in_place)
{
    const QString own = setting_dir() + QStringLiteral("Notes_Case.JSON");
    QFile::remove(own);
    ASSERT_TRUE(save_pc_storage(QStringLiteral("notes_case.json"), {{1, {record(4, QStringLiteral("four"))}}}));
    ASSERT_TRUE(QFile::rename(setting_dir() + QStringLiteral("notes_case.json"), own));
    const notification_map loaded = load_pc_storage(QStringLiteral("notes_case.json"));
    ASSERT_EQ(loaded.value(1).size(), 1);
    EXPECT_EQ(loaded.value(1)[0].id, 4);
    ASSERT_TRUE(save_pc_storage(QStringLiteral("notes_case.json"), {{1, {record(5, QStringLiteral("five"))}}}));
    EXPECT_EQ(load_pc_storage(QStringLiteral("NOTES_CASE.json")).value(1).value(0).id, 5);
    EXPECT_FALSE(QFile::exists(setting_dir() + QStringLiteral("notes_case.json"))) << "no second cache";
    QFile::remove(own);
}
