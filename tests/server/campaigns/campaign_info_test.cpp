// Campaign records: the server's list, the module values, the cache file and the time window.
#include "rig/files.h"
#include "server/campaigns/campaign_info.h"
#include "shared/paths.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

QJsonDocument json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text));
}

campaign_info first(const char *text)
{
    const auto campaigns = parse_campaigns_json(json(text));
    return campaigns.isEmpty() ? campaign_info() : campaigns.first();
}

const char *full_campaign = R"([{
  "Id": "42", "Start": "2024-05-01T10:00:00Z", "End": "2030-01-01T00:00:00+02:00",
  "Trigger": {"Settings": "", "Data": {"Page": "main"}},
  "Hardware": [{"Name": "Mouse", "Company": "Kelvane", "Vid": "1B1C", "productGroup": "mice",
                "Image": {"Original": "o", "Big": "b", "Medium": "m", "Small": "s"},
                "isolatedImage": {"Original": "io"}, "PIDs": ["1A2B", 7]}, 5],
  "Template": {"Id": "t-1", "Template": 3, "Modules": {
     "Teaser": {"Settings": {"Size": "2", "Position": "3"}, "Data": {"Url": "https://cdn.test/teaser.png"}},
     "Title": {"Data": "Autumn sale"},
     "Link": {"Data": {"Name": "Shop", "Url": "https://shop.test/"}},
     "Text": {"Data": "<b>Now</b>"},
     "Image": {"Settings": 3, "Data": {"Name": "pic", "File": "f.png", "Hash": "h", "Size": "12",
                                       "Timestamp": "ts", "Url": "https://cdn.test/pic.png"}}}}
}, 7, {"Id": 9}])";

} // namespace

TEST(campaign_records, parse_the_servers_list)
{
    const auto campaigns = parse_campaigns_json(json(full_campaign));
    ASSERT_EQ(campaigns.size(), 2) << "an element that is not an object is skipped";
    const campaign_info &c = campaigns[0];
    EXPECT_EQ(c.id, 42);
    EXPECT_EQ(campaigns[1].id, 9);
    EXPECT_EQ(c.start_time, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(c.end_time.offsetFromUtc(), 7200);
    EXPECT_FALSE(c.is_read);
    EXPECT_TRUE(c.is_show);
    EXPECT_TRUE(c.has_trigger()) << "an empty text and an object are both a trigger";
    ASSERT_EQ(c.hardware.size(), 2);
    EXPECT_EQ(c.hardware[0].vid, QStringLiteral("1B1C"));
    EXPECT_EQ(c.hardware[0].product_group, QStringLiteral("mice"));
    EXPECT_EQ(c.hardware[0].image.small_s, QStringLiteral("s"));
    EXPECT_EQ(c.hardware[0].isolated_image.original_s, QStringLiteral("io"));
    EXPECT_EQ(c.hardware[0].pids, (QStringList{QStringLiteral("1A2B"), QString()})) << "a number never matches";
    EXPECT_TRUE(c.hardware[1].name.isEmpty());
    EXPECT_EQ(c.template_info.id, QStringLiteral("t-1"));
    EXPECT_EQ(c.template_info.template_number, 3);
    EXPECT_FALSE(campaigns[1].has_trigger());
    EXPECT_EQ(campaigns[1].template_info.template_number, 0);

    for (const char *not_a_list : {"{\"Id\": 1}", "[]", "\"text\""})
        EXPECT_TRUE(parse_campaigns_json(json(not_a_list)).isEmpty()) << not_a_list;
}

TEST(campaign_records, triggers_and_times_by_their_form)
{
    EXPECT_FALSE(first(R"([{"Id": 1}])").has_trigger());
    EXPECT_FALSE(first(R"([{"Trigger": {"Settings": {"a": 1}, "Data": null}}])").has_trigger());
    EXPECT_FALSE(first(R"([{"Trigger": "on"}])").has_trigger());

    struct row {
        const char *start;
        QDateTime expected;
    };
    const row rows[] = {
        {"2024-05-01T10:00:00Z", QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC)},
        {"2024-05-01T10:00:00.250Z", QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 250), Qt::UTC)},
        {"2024-05-01T10:00:00", QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime)},
        {"2024-05-01", QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::LocalTime)},
        {"01.05.2024", QDateTime()},
    };
    for (const row &r : rows) {
        const QString text = QStringLiteral("[{\"Start\": \"%1\"}]").arg(QLatin1String(r.start));
        const campaign_info c = parse_campaigns_json(QJsonDocument::fromJson(text.toUtf8())).value(0);
        EXPECT_EQ(c.start_time, r.expected) << r.start;
        EXPECT_EQ(c.start_time.timeSpec(), r.expected.timeSpec()) << r.start;
    }
}

TEST(campaign_records, module_values)
{
    const campaign_template &t = first(full_campaign).template_info;
    using m = campaign_template;
    EXPECT_EQ(module_data_text(t.module(m::title), QStringLiteral("Name")), QStringLiteral("Autumn sale"));
    EXPECT_EQ(module_data_text(t.module(m::title), QStringLiteral("Url")), QStringLiteral("Autumn sale"));
    EXPECT_EQ(module_data_text(t.module(m::link), QStringLiteral("Url")), QStringLiteral("https://shop.test/"));
    EXPECT_EQ(module_data_text(t.module(m::teaser), QStringLiteral("Name")), QString()) << "no such member";
    EXPECT_EQ(module_data_text(t.module(m::image), QStringLiteral("Hash")), QStringLiteral("h"));
    EXPECT_EQ(module_data_text(t.module(m::image), QStringLiteral("Timestamp")), QStringLiteral("ts"));
    EXPECT_EQ(module_data_text(t.module(m::image), QStringLiteral("Type")), QString()) << "not a field to ask for";
    EXPECT_EQ(module_data_text(campaign_module{{}, 3.0}, QStringLiteral("Name")), QString());

    EXPECT_EQ(module_setting_value(t.module(m::teaser), QStringLiteral("Size")), 2);
    EXPECT_EQ(module_setting_value(t.module(m::teaser), QStringLiteral("Position")), 3);
    EXPECT_EQ(module_setting_value(t.module(m::teaser), QStringLiteral("Other")), 1);
    EXPECT_EQ(module_setting_value(t.module(m::image), QStringLiteral("Size")), 1) << "settings that are a number";
    EXPECT_EQ(module_setting_value(t.module(m::title), QStringLiteral("Size")), 1) << "no settings";
    const campaign_module numeric{QVariantMap{{QStringLiteral("Size"), 3.0}}, {}};
    EXPECT_EQ(module_setting_value(numeric, QStringLiteral("Size")), 0) << "numbers come as strings";
}

TEST(campaign_records, a_cache_named_in_other_case_is_read_and_saved_in_place)
{
    campaign_info dismissed = first(full_campaign);
    dismissed.is_show = false;
    const QString own = setting_dir() + QStringLiteral("Campaigns_Case");
    ASSERT_TRUE(save_campaigns_cache(QStringLiteral("campaigns_case"), {dismissed}));
    ASSERT_TRUE(QFile::rename(setting_dir() + QStringLiteral("campaigns_case"), own));
    const auto loaded = load_campaigns_cache(QStringLiteral("campaigns_case"));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_FALSE(loaded[0].is_show);
    ASSERT_TRUE(save_campaigns_cache(QStringLiteral("campaigns_case"), {dismissed, campaign_info()}));
    EXPECT_EQ(load_campaigns_cache(QStringLiteral("CAMPAIGNS_CASE")).size(), 2);
    EXPECT_FALSE(QFile::exists(setting_dir() + QStringLiteral("campaigns_case"))) << "no second cache";
    QFile::remove(own);
}

TEST(campaign_records, the_cache_keeps_what_the_clients_use)
{
    campaign_info c = first(full_campaign);
    c.is_read = true;
    c.is_show = false;
    c.start_time = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
    ASSERT_TRUE(save_campaigns_cache(QStringLiteral("campaigns_test"), {c, campaign_info()}));
    const QByteArray stored = rig::read_file(setting_dir() + QStringLiteral("campaigns_test"));
    EXPECT_TRUE(stored.contains("\n    ")) << "indented";
    EXPECT_TRUE(stored.contains("\"end_time\": \"2030-01-01T00:00:00+02:00\""));
    EXPECT_TRUE(stored.contains("\"start_time\": \"2024-05-01T10:00:00\""));
    EXPECT_TRUE(stored.contains("\"trigger_settings\": null")) << "an empty record writes every member";

    const auto loaded = load_campaigns_cache(QStringLiteral("campaigns_test"));
    ASSERT_EQ(loaded.size(), 2);
    const campaign_info &back = loaded[0];
    EXPECT_EQ(back.id, 42);
    EXPECT_TRUE(back.is_read);
    EXPECT_FALSE(back.is_show);
    EXPECT_EQ(back.start_time, c.start_time);
    EXPECT_EQ(back.start_time.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(back.end_time, c.end_time);
    EXPECT_EQ(back.end_time.offsetFromUtc(), 7200);
    EXPECT_EQ(back.trigger_settings, c.trigger_settings);
    EXPECT_EQ(back.trigger_data, c.trigger_data);
    ASSERT_EQ(back.hardware.size(), 2);
    EXPECT_EQ(back.hardware[0].pids, c.hardware[0].pids);
    EXPECT_EQ(back.hardware[0].image.big_s, QStringLiteral("b"));
    EXPECT_EQ(back.template_info.template_number, 3);
    for (int i = 0; i < campaign_template::module_count; ++i) {
        EXPECT_EQ(back.template_info.modules[i].settings, c.template_info.modules[i].settings) << i;
        EXPECT_EQ(back.template_info.modules[i].data, c.template_info.modules[i].data) << i;
    }
    EXPECT_FALSE(loaded[1].start_time.isValid());
    EXPECT_FALSE(loaded[1].has_trigger());

    for (const char *content : {"[]", "not json", "{\"id\": 1}", "[1, \"x\"]"}) {
        ASSERT_TRUE(rig::write_file(setting_dir() + QStringLiteral("campaigns_test"), content));
        EXPECT_TRUE(load_campaigns_cache(QStringLiteral("campaigns_test")).isEmpty()) << content;
    }
    EXPECT_TRUE(load_campaigns_cache(QStringLiteral("no_such_file")).isEmpty());
}

TEST(campaign_records, the_time_window_reads_every_time_as_utc)
{
    const QDateTime now(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    struct row {
        const char *start;
        const char *end;
        bool due;
        const char *lines;
    };
    const row rows[] = {
        {"", "", true, "f_info_1,~is_end_time_pass=true,|f_info_3, is_start_time_pass=true,"},
        {"", "2024-05-01T09:59:59Z", false, "f_info_3, is_start_time_pass=true,"},
        {"", "2024-05-01T10:00:00Z", true, "f_info_2,~is_end_time_pass=true.|f_info_3, is_start_time_pass=true,"},
        // The offset is dropped: this ends at 10:00 UTC, not at 08:00.
        {"", "2024-05-01T10:00:00+02:00", true, "f_info_2,~is_end_time_pass=true.|f_info_3, is_start_time_pass=true,"},
        {"2024-05-01T10:00:01Z", "", false, "f_info_1,~is_end_time_pass=true,"},
        {"2024-05-01T11:00:00+02:00", "", false, "f_info_1,~is_end_time_pass=true,"},
        {"2024-05-01T10:00:00", "", true, "f_info_1,~is_end_time_pass=true,|f_info_4, is_start_time_pass=true."},
    };
    for (const row &r : rows) {
        campaign_info c;
        c.id = 5;
        c.start_time = QDateTime::fromString(QLatin1String(r.start), Qt::ISODate);
        c.end_time = QDateTime::fromString(QLatin1String(r.end), Qt::ISODate);
        QStringList lines;
        EXPECT_EQ(
            in_time_window(c, now, QStringLiteral("f"), QStringLiteral("~"),
                           [&](const QString &line) { lines.append(line.section(QStringLiteral(" id:"), 0, 0)); }),
            r.due)
            << r.start << " " << r.end;
        EXPECT_EQ(lines.join(u'|'), QLatin1String(r.lines)) << r.start << " " << r.end;
    }

    campaign_info c;
    c.id = 7;
    c.end_time = QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 7200);
    QStringList lines;
    in_time_window(c, now, QStringLiteral("x"), QStringLiteral("  "), [&](const QString &line) { lines.append(line); });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("x_info_2,  is_end_time_pass=true. id:7 , startTime: , endTime:") +
                            QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC).toString(Qt::TextDate));
}
