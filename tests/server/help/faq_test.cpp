// The FAQ client with the real kernel against the loopback server.
#include "server/help/faq.h"
#include "server/help/help_fixture.h"
#include "shared/log.h"
#include "shared/message_ids.h"

#include <QDir>
#include <QJsonArray>
#include <QSettings>

namespace {

const QString faq_en = QStringLiteral("/orvex2/support/faq/en");

QJsonArray questions(int count, const QString &tag = QStringLiteral("t"))
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("Tags"), tag},
                                {QStringLiteral("Title"), QStringLiteral("Question %1").arg(i)},
                                {QStringLiteral("Answer"), QStringLiteral("<p>Answer, \"%1\"</p>").arg(i)}});
    return list;
}

QJsonObject faq_reply(int suite_questions, int mouse_questions)
{
    return {{QStringLiteral("Software"), QJsonArray{QJsonObject{{QStringLiteral("Id"), 319},
                                                                {QStringLiteral("Name"), QStringLiteral("Orvex II")},
                                                                {QStringLiteral("Faq"), questions(suite_questions)}},
                                                    QJsonObject{{QStringLiteral("Id"), QStringLiteral("5")},
                                                                {QStringLiteral("Name"), QStringLiteral("Other")},
                                                                {QStringLiteral("Faq"), questions(1)}}}},
            {QStringLiteral("Products"),
             QJsonObject{{QStringLiteral("3a17"),
                          QJsonArray{QJsonObject{{QStringLiteral("Id"), 57},
                                                 {QStringLiteral("Name"), QStringLiteral("Sim mouse")},
                                                 {QStringLiteral("Pid"), QStringLiteral("1001")},
                                                 {QStringLiteral("Faq"), questions(mouse_questions)}}}}}}};
}

QString faq_file(const QString &folder, const QString &language = QStringLiteral("en"))
{
    return faq_dir() + folder + QStringLiteral("/faq_") + language + QStringLiteral(".ini");
}

class faq : public help_fixture {
protected:
    void SetUp() override
    {
        QDir(faq_dir()).removeRecursively();
        const int misses = miss_count();
        help_fixture::SetUp();
        // The start's device scan asks once; with no answer routed its reply is a miss, awaited
        // here so that a test never takes it for its own.
        ASSERT_TRUE(rig::wait_until([&] { return miss_count() > misses; }));
        recorder = std::make_unique<rig::message_recorder>(std::initializer_list<u32>{MSG_FAQ_UPDATED});
    }
    void TearDown() override
    {
        recorder.reset();
        help_fixture::TearDown();
    }

    /// Asks, and waits until the reply has been handled: a message, or the log line of a miss.
    bool ask(const QString &path = faq_en)
    {
        const int before = help_server().requests(path).size();
        const int misses = miss_count();
        const int updates = recorder->count(MSG_FAQ_UPDATED);
        kernel->faq()->request_faq_datas();
        return wait_for_request(path, before) && rig::wait_until([&] {
                   return miss_count() > misses || recorder->count(MSG_FAQ_UPDATED) > updates || unknown_count() > 0;
               });
    }
    static int miss_count()
    {
        return int(rig::log_text(data_dir() + QStringLiteral("Log/FAQ"))
                       .count(QLatin1String("FAQ : Received Json data miss")));
    }
    static int unknown_count()
    {
        return int(rig::log_text(data_dir() + QStringLiteral("Log/FAQ"))
                       .count(QLatin1String("FAQ : Unknown server reply from url")));
    }

    std::unique_ptr<rig::message_recorder> recorder;
};

TEST_F(faq, sends_the_vendors_products_encrypted_and_stores_each_products_questions)
{
    help_server().route(QStringLiteral("POST"), faq_en, encrypted(faq_reply(11, 3)));
    ASSERT_TRUE(ask()) << rig::log_text(data_dir() + QStringLiteral("Log/FAQ")).toStdString();
    const auto request = help_server().requests(faq_en).last();
    EXPECT_EQ(request.header(QStringLiteral("accept-version")), QLatin1String("1"));
    EXPECT_EQ(request.header(QStringLiteral("accept-key")), rig::test_api_key());
    EXPECT_EQ(request.header(QStringLiteral("content-type")), QLatin1String("text/plain"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(request.header(QStringLiteral("accept-iv")))
                    .hasMatch());
    ASSERT_TRUE(request.decrypted) << "the server's openssl reads the body";
    EXPECT_EQ(QJsonDocument::fromJson(request.plain.toUtf8()).object(),
              QJsonObject({{QStringLiteral("3a17"), QJsonArray()}, {QStringLiteral("3a18"), QJsonArray()}}))
        << "a member for each of the maker's vendor ids, devices or not";
    EXPECT_EQ(recorder->count(MSG_FAQ_UPDATED), 1);

    QSettings suite(faq_file(QStringLiteral("ORVEX_II")), QSettings::IniFormat);
    EXPECT_EQ(suite.value(QStringLiteral("Id")).toInt(), 319);
    EXPECT_EQ(suite.value(QStringLiteral("Name")).toString(), QLatin1String("Orvex II"));
    EXPECT_EQ(suite.value(QStringLiteral("00/Title")).toString(), QLatin1String("Question 0"));
    EXPECT_EQ(suite.value(QStringLiteral("10/Answer")).toString(), QLatin1String("<p>Answer, \"10\"</p>"));
    EXPECT_EQ(QSettings(faq_file(QStringLiteral("Helmdeck")), QSettings::IniFormat).value("Id").toInt(), 5);
    QSettings mouse(faq_file(QStringLiteral("ORVEX_SIM_MOUSE")), QSettings::IniFormat);
    EXPECT_EQ(mouse.value(QStringLiteral("Id")).toInt(), 57);
    EXPECT_EQ(mouse.childGroups(), QStringList({"00", "01", "02"}));

    // Questions that the server withdrew are gone from the file.
    help_server().route(QStringLiteral("POST"), faq_en, encrypted(faq_reply(2, 1)));
    ASSERT_TRUE(ask());
    EXPECT_EQ(QSettings(faq_file(QStringLiteral("ORVEX_II")), QSettings::IniFormat).childGroups(),
              QStringList({"00", "01"}));
    EXPECT_EQ(QSettings(faq_file(QStringLiteral("ORVEX_SIM_MOUSE")), QSettings::IniFormat).childGroups(),
              QStringList({"00"}));
}

TEST_F(faq, each_language_has_its_files_and_its_address)
{
    const QString faq_de = QStringLiteral("/orvex2/support/faq/de");
    help_server().route(QStringLiteral("POST"), faq_de, encrypted(faq_reply(1, 1)));
    const int before = help_server().requests(faq_de).size();
    kernel->set_language(4); // a language change asks again
    ASSERT_TRUE(wait_for_request(faq_de, before));
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_FAQ_UPDATED) == 1; }));
    EXPECT_TRUE(QFile::exists(faq_file(QStringLiteral("ORVEX_II"), QStringLiteral("de"))));
    EXPECT_FALSE(QFile::exists(faq_file(QStringLiteral("ORVEX_II"))));
    kernel->set_language(0);
}

TEST_F(faq, bad_replies_store_nothing_and_crash_nothing)
{
    help_server().route(QStringLiteral("POST"), faq_en, encrypted(faq_reply(4, 4)));
    ASSERT_TRUE(ask());
    const QByteArray stored = rig::read_file(faq_file(QStringLiteral("ORVEX_II")));
    ASSERT_FALSE(stored.isEmpty());

    const QByteArray full = QJsonDocument(faq_reply(1, 1)).toJson(QJsonDocument::Compact);
    const QJsonObject misses[] = {
        encrypted({{QStringLiteral("Software"), QJsonArray()}}),
        plain(QStringLiteral("Incorrect JSON data.")),
        plain(QString::fromUtf8(full)), // not encrypted
        plain(QStringLiteral("%%%%")),
        [&] {
            QJsonObject cut = encrypted(faq_reply(1, 1));
            cut.insert(QStringLiteral("cut_after"), 40);
            return cut;
        }(),
    };
    for (const QJsonObject &answer : misses) {
        SCOPED_TRACE(QJsonDocument(answer).toJson().toStdString());
        help_server().route(QStringLiteral("POST"), faq_en, answer);
        const int misses_before = miss_count();
        ASSERT_TRUE(ask());
        EXPECT_EQ(miss_count(), misses_before + 1);
        EXPECT_EQ(rig::read_file(faq_file(QStringLiteral("ORVEX_II"))), stored);
    }
    EXPECT_EQ(recorder->count(MSG_FAQ_UPDATED), 1);

    // Members of the wrong shape are skipped; what there is to store is stored.
    help_server().route(QStringLiteral("POST"), faq_en,
                        encrypted({{QStringLiteral("Software"), QJsonArray{5, QJsonArray(), QJsonValue()}},
                                   {QStringLiteral("Products"),
                                    QJsonObject{{QStringLiteral("zz"), 3},
                                                {QStringLiteral("3a17"), QJsonArray{QStringLiteral("x")}}}}}));
    ASSERT_TRUE(ask());
    EXPECT_EQ(rig::read_file(faq_file(QStringLiteral("ORVEX_II"))), stored);
}

TEST_F(faq, a_reply_from_another_address_is_ignored)
{
    help_server().route(QStringLiteral("POST"), faq_en,
                        QJsonObject{{QStringLiteral("redirect"), help_server().url(QStringLiteral("/other"))},
                                    {QStringLiteral("status"), 307}});
    help_server().route(QStringLiteral("POST"), QStringLiteral("/other"), encrypted(faq_reply(1, 1)));
    ASSERT_TRUE(ask());
    EXPECT_EQ(unknown_count(), 1);
    EXPECT_TRUE(QDir(faq_dir()).isEmpty());
    EXPECT_EQ(recorder->count(MSG_FAQ_UPDATED), 0);
}

} // namespace
