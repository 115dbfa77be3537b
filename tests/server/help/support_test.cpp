// The support request with the real kernel against the loopback server.
#include "server/help/help_fixture.h"
#include "server/help/support.h"
#include "shared/message_ids.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString form_en = QStringLiteral("/orvex2/support/form/en");

class support : public help_fixture {
protected:
    void SetUp() override
    {
        QFile::remove(support_c::archive_path());
        help_fixture::SetUp();
        client = kernel->support();
        ASSERT_TRUE(client);
        recorder = std::make_unique<rig::message_recorder>(
            std::initializer_list<u32>{MSG_SUPPORT_SENDING, MSG_SUPPORT_FINISHED});
    }
    void TearDown() override
    {
        recorder.reset();
        help_fixture::TearDown();
    }

    /// Sends and waits until the attempt has ended.
    rig::recorded_request send(const QList<QString> &attachments, bool logs, u16 type = 301)
    {
        const int before = help_server().requests(form_en).size();
        client->send(type, QStringLiteral("Ada"), QStringLiteral("ada@example.com"), QStringLiteral("It \"blinks\""),
                     attachments, logs);
        EXPECT_TRUE(client->is_busy());
        EXPECT_TRUE(wait_for_request(form_en, before));
        EXPECT_TRUE(rig::wait_until([&] { return !client->is_busy(); }, 60000));
        return help_server().requests(form_en).value(before);
    }

    /// The names in the archive that the request carried as its "Log" part.
    QString archive_listing(const rig::recorded_request &request)
    {
        const QString copy = help_server().folder() + QStringLiteral("/received.7z");
        rig::write_file(copy, request.named_part(QStringLiteral("Log")).data);
        QString listing;
        EXPECT_EQ(rig::run(QStringLiteral("7zz"), {QStringLiteral("l"), copy}, &listing), 0);
        QFile::remove(copy);
        return listing;
    }

    QString attachment(const QString &name, const QByteArray &bytes)
    {
        const QString path = data_dir() + QStringLiteral("attachments/") + name;
        rig::write_file(path, bytes);
        return path;
    }

    support_i *client = nullptr;
    std::unique_ptr<rig::message_recorder> recorder;
};

TEST_F(support, the_form_arrives_with_its_attachments_and_ends_well_on_a_2xx)
{
    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("{\"ok\":true}")));
    const QString jpg = attachment(QStringLiteral("shot.jpg"), "JPEG");
    const QString upper = attachment(QStringLiteral("SHOT.JPG"), "JPEG2");
    const QString bare = attachment(QStringLiteral("notes"), "text");
    const QString quoted = attachment(QStringLiteral("a\"b.txt"), "q");
    const auto request = send({jpg, upper, bare, quoted, data_dir() + QStringLiteral("missing.png")}, false);

    EXPECT_EQ(request.header(QStringLiteral("accept-version")), QLatin1String("1"));
    EXPECT_EQ(request.header(QStringLiteral("accept-aes")), QLatin1String("true"));
    EXPECT_EQ(request.header(QStringLiteral("accept-key")), rig::test_api_key());
    EXPECT_TRUE(request.header(QStringLiteral("content-type")).startsWith(QLatin1String("multipart/form-data")));
    ASSERT_EQ(request.parts.size(), 5) << "the file that can't be read is left out";
    const auto data = request.named_part(QStringLiteral("Data"));
    ASSERT_FALSE(data.plain.isEmpty()) << "the server's openssl reads the form";
    const QJsonObject form = QJsonDocument::fromJson(data.plain.toUtf8()).object();
    EXPECT_EQ(form.value(QLatin1String("Name")).toString(), QLatin1String("Ada"));
    EXPECT_EQ(form.value(QLatin1String("Email")).toString(), QLatin1String("ada@example.com"));
    EXPECT_EQ(form.value(QLatin1String("Message")).toString(), QLatin1String("It \"blinks\""));
    EXPECT_EQ(form.value(QLatin1String("Product")).toInt(), 319) << "no FAQ file of the product";
    EXPECT_TRUE(form.value(QLatin1String("Devices")).isObject());
    EXPECT_TRUE(form.contains(QLatin1String("softwareVersion")));
    EXPECT_TRUE(request.named_part(QStringLiteral("Log")).name.isEmpty());

    struct row {
        int part;
        QString path;
        const char *type;
        QByteArray bytes;
    };
    for (const row &r : {row{1, jpg, "image/jpeg", "JPEG"}, row{2, upper, "text/plain", "JPEG2"},
                         row{3, bare, "text/plain", "text"}, row{4, quoted, "text/plain", "q"}}) {
        SCOPED_TRACE(r.path.toStdString());
        const auto &part = request.parts[r.part];
        EXPECT_EQ(part.name, QLatin1String("File[]"));
        EXPECT_EQ(part.content_type, QLatin1String(r.type));
        EXPECT_EQ(part.data, r.bytes);
    }
    EXPECT_EQ(request.parts[1].filename, jpg);
    EXPECT_TRUE(request.parts[4].content_disposition.contains(QLatin1String("a%22b.txt\"")))
        << request.parts[4].content_disposition.toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_SUPPORT_FINISHED) == 1; }));
    EXPECT_EQ(recorder->ids(), QList<u32>({MSG_SUPPORT_SENDING, MSG_SUPPORT_FINISHED}));
    EXPECT_FALSE(QDir(support_c::staging_dir()).exists());
}

TEST_F(support, an_error_status_or_a_cut_connection_is_no_success)
{
    for (const QJsonObject &answer : {plain(QStringLiteral("oops"), 500), plain(QStringLiteral("gone"), 404),
                                      QJsonObject{{QStringLiteral("drop"), true}}}) {
        SCOPED_TRACE(QJsonDocument(answer).toJson().toStdString());
        help_server().route(QStringLiteral("POST"), form_en, answer);
        recorder->received.clear();
        send({}, false);
        ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_SUPPORT_SENDING) == 1; }));
        EXPECT_EQ(recorder->ids(), QList<u32>({MSG_SUPPORT_SENDING}));
    }
}

TEST_F(support, the_product_is_its_faq_id)
{
    // The file as the suite names it, and one brought in other case.
    for (const auto &[name, text] : {std::pair{"faq_en.ini", "Id=57\nName=Sim mouse\n"}, {"FAQ_EN.INI", "id=58\n"}}) {
        const QString path = faq_dir() + QStringLiteral("ORVEX_SIM_MOUSE/") + QLatin1String(name);
        rig::write_file(path, text);
        help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("{}")));
        const auto request = send({}, false, 301);
        const QJsonObject form =
            QJsonDocument::fromJson(request.named_part(QStringLiteral("Data")).plain.toUtf8()).object();
        EXPECT_EQ(form.value(QLatin1String("Product")).toInt(), name[0] == 'f' ? 57 : 58) << name;
        QFile::remove(path);
    }
}

TEST_F(support, diagnostics_arrive_as_a_real_archive_and_the_dumps_go_once_it_is_sent)
{
    const QString dumps = data_dir() + QStringLiteral("dmp/");
    rig::write_file(dumps + QStringLiteral("crash.dmp"), "MDMP");
    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("{}")));
    const auto request = send({}, true);
    const auto log = request.named_part(QStringLiteral("Log"));
    ASSERT_FALSE(log.data.isEmpty());
    EXPECT_TRUE(log.data.startsWith(QByteArray::fromHex("377abcaf271c"))) << "a 7z archive";
    EXPECT_EQ(log.content_type, QLatin1String("application/x-7z-compressed"));
    EXPECT_EQ(log.filename, support_c::archive_path());

    const QString listing = archive_listing(request);
    for (const char *name : {"MSInfo.nfo", "DxDiag.txt", "DMP/crash.dmp", "Log/"})
        EXPECT_TRUE(listing.contains(QLatin1String(name))) << name << listing.toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_SUPPORT_FINISHED) == 1; }));
    EXPECT_FALSE(QFile::exists(support_c::archive_path())) << "sent, so deleted";
    EXPECT_TRUE(QDir(dumps).exists()) << "the dump folder is there for the next dumps";
    // The folders stay for the crash handlers that made them at their start (the device service's).
    EXPECT_TRUE(QDir(dumps).entryList({QStringLiteral("*.dmp")}, QDir::Files).isEmpty()) << "the dumps went";
    EXPECT_FALSE(QDir(support_c::staging_dir()).exists());
}

TEST_F(support, after_a_failed_send_the_kept_archive_is_its_users_alone_and_the_next_send_still_holds_its_dumps)
{
    const QString dumps = data_dir() + QStringLiteral("dmp/");
    const QString own = dumps + QStringLiteral("raygun/");
    const QString service = dumps + QStringLiteral("Kelvane Device Service/");
    rig::write_file(own + QStringLiteral("id-1.dmp"), "MDMP");
    rig::write_file(own + QStringLiteral("custom_data.json"), "{}");
    rig::write_file(service + QStringLiteral("2026_12_30_10_00_00.dmp"), "MDMP");
    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("oops"), 500));
    const auto request = send({}, true);
    EXPECT_TRUE(request.named_part(QStringLiteral("Log")).data.startsWith(QByteArray::fromHex("377abcaf271c")));

    // The archive stays until the next packing, and the dumps that it holds stay too.
    const QString archive = support_c::archive_path();
    ASSERT_TRUE(QFile::exists(archive));
    constexpr auto others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(archive).permissions() & others, 0) << std::hex << QFileInfo(archive).permissions().toInt();
    EXPECT_FALSE(QDir(support_c::staging_dir()).exists());
    EXPECT_EQ(QDir(data_dir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QStringLiteral("Support")),
              QStringList())
        << "no folder of the packing is left";
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("id-1.dmp")));
    EXPECT_TRUE(QFile::exists(service + QStringLiteral("2026_12_30_10_00_00.dmp")));

    // The next send packs them again, with a dump that came meanwhile; once it is taken they go,
    // and the crash handlers write into the folders they made at their start.
    rig::write_file(own + QStringLiteral("id-2.dmp"), "MDMP");
    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("{}")));
    const QString listing = archive_listing(send({}, true));
    for (const char *name : {"DMP/raygun/id-1.dmp", "DMP/raygun/id-2.dmp", "DMP/Kelvane Device Service/2026_12_30"})
        EXPECT_TRUE(listing.contains(QLatin1String(name))) << name << listing.toStdString();
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_SUPPORT_FINISHED) == 1; }));
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_TRUE(QDir(own).exists());
    EXPECT_TRUE(QDir(service).exists());
    EXPECT_TRUE(QDir(own).entryList({QStringLiteral("*.dmp")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(service).entryList({QStringLiteral("*.dmp")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(own + QStringLiteral("custom_data.json"))) << "the next report's data stays";
    QDir(dumps).removeRecursively();
}

TEST_F(support, an_archive_left_under_its_name_in_other_case_is_the_one_packed_sent_and_deleted)
{
    const QString left = data_dir() + QStringLiteral("SUPPORT.7z");
    ASSERT_TRUE(rig::write_file(left, "left from before"));
    help_server().route(QStringLiteral("POST"), form_en, plain(QStringLiteral("{}")));
    const auto request = send({}, true);
    const auto log = request.named_part(QStringLiteral("Log"));
    EXPECT_TRUE(log.data.startsWith(QByteArray::fromHex("377abcaf271c"))) << "a 7z archive";
    EXPECT_EQ(log.filename, left);
    ASSERT_TRUE(rig::wait_until([&] { return recorder->count(MSG_SUPPORT_FINISHED) == 1; }));
    EXPECT_TRUE(QDir(data_dir()).entryList(QDir::Files).filter(QStringLiteral(".7z"), Qt::CaseInsensitive).isEmpty())
        << "sent, so deleted: " << QDir(data_dir()).entryList(QDir::Files).join(u' ').toStdString();
}

TEST_F(support, without_a_host_the_attempt_ends_at_once)
{
    const QString path = help_server().folder() + QStringLiteral("/empty.ini");
    rig::write_file(path, "[Production]\nhost=\n");
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(path));
    support_c offline(nullptr);
    offline.send(301, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), {}, false);
    EXPECT_FALSE(offline.is_busy());
}

} // namespace

namespace {

/// An application folder whose own archiver is the given shell script.
class own_archiver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(help_server().ready());
        help_server().set_routes({});
        help_server().clear_requests();
        help_server().write_deployment(rig::test_api_key(), rig::test_aes_key());
        help_server().route(QStringLiteral("POST"), form_en, QJsonObject{{QStringLiteral("body"), "{}"}});
        QFile::remove(support_c::archive_path());
    }
    void TearDown() override
    {
        override_application_dir({});
        qunsetenv("ORVEX_DEPLOYMENT");
    }
    void install(const QByteArray &script)
    {
        const QString path = m_app.path() + QStringLiteral("/7-Zip/7za");
        ASSERT_TRUE(rig::write_file(path, "#!/bin/sh\n" + script));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        override_application_dir(m_app.path() + u'/');
        ASSERT_EQ(support_c::archiver(), path);
    }
    /// Sends with diagnostics and waits until the request has arrived and the attempt has ended.
    void send_diagnostics(support_c &client)
    {
        client.send(301, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), {}, true);
        ASSERT_TRUE(rig::wait_until([&] { return !help_server().requests(form_en).isEmpty() && !client.is_busy(); }));
    }

    QTemporaryDir m_app;
};

TEST_F(own_archiver, a_request_without_its_archive_sends_the_form_and_keeps_the_dumps)
{
    // An archiver that fails, and one that leaves a folder where the archive goes: there, the
    // packing ends well, but the form can't read the archive.
    for (const QByteArray &script :
         {QByteArray("echo 'ERROR: no space'\nexit 2\n"), QByteArray("mkdir \"$2\"\necho 'Everything is Ok'\n")}) {
        SCOPED_TRACE(script.toStdString());
        help_server().clear_requests();
        install(script);
        const QString dump = data_dir() + QStringLiteral("dmp/crash.dmp");
        rig::write_file(dump, "MDMP");
        support_c client(nullptr);
        ASSERT_NO_FATAL_FAILURE(send_diagnostics(client));
        const auto request = help_server().requests(form_en).first();
        EXPECT_FALSE(request.named_part(QStringLiteral("Data")).plain.isEmpty());
        EXPECT_TRUE(request.named_part(QStringLiteral("Log")).name.isEmpty());
        EXPECT_TRUE(QFile::exists(dump));
        EXPECT_FALSE(QDir(support_c::staging_dir()).exists());
        QDir(support_c::archive_path()).removeRecursively();
        QFile::remove(dump);
    }
}

TEST_F(own_archiver, a_dump_that_comes_while_the_request_is_packed_stays_after_it_is_sent)
{
    const QString dumps = data_dir() + QStringLiteral("dmp/");
    rig::write_file(dumps + QStringLiteral("crash.dmp"), "MDMP");
    install("echo MDMP > '" + QFile::encodeName(dumps) + "late.dmp'\necho 7z > \"$2\"\necho 'Everything is Ok'\n");
    support_c client(nullptr);
    ASSERT_NO_FATAL_FAILURE(send_diagnostics(client));
    EXPECT_FALSE(QFile::exists(dumps + QStringLiteral("crash.dmp"))) << "sent";
    EXPECT_TRUE(QFile::exists(dumps + QStringLiteral("late.dmp"))) << "not in the archive";
    QDir(dumps).removeRecursively();
}

TEST_F(own_archiver, the_staging_folder_and_the_folder_the_archive_is_written_in_are_their_users_alone)
{
    const QString mark = m_app.path() + QStringLiteral("/modes");
    // The archive's folder and the staging folder ("$3" without its "*"), then an archive that
    // the umask would leave readable by all.
    install("stat -c %a \"$(dirname \"$2\")\" \"${3%\\*}\" > '" + mark.toUtf8() + "'\nls \"${3%\\*}\" >> '" +
            mark.toUtf8() + "'\numask 022\necho 7z > \"$2\"\necho 'Everything is Ok'\n");
    help_server().route(QStringLiteral("POST"), form_en, QJsonObject{{QStringLiteral("status"), 500}});
    support_c client(nullptr);
    ASSERT_NO_FATAL_FAILURE(send_diagnostics(client));
    const QStringList lines = QString::fromUtf8(rig::read_file(mark)).split(u'\n');
    ASSERT_GE(lines.size(), 2) << rig::read_file(mark).toStdString();
    EXPECT_EQ(lines.mid(0, 2), QStringList({QStringLiteral("700"), QStringLiteral("700")}))
        << rig::read_file(mark).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("MSInfo.nfo"))) << "it packed the staging folder";
    EXPECT_EQ(help_server().requests(form_en).first().named_part(QStringLiteral("Log")).data, "7z\n");
    EXPECT_EQ(QFileInfo(support_c::archive_path()).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QFile::remove(support_c::archive_path());
}

TEST_F(own_archiver, the_client_going_ends_its_archiver)
{
    const QString mark = m_app.path() + QStringLiteral("/pid");
    install("echo $$ > '" + mark.toUtf8() + "'\nexec sleep 600\n");
    auto client = std::make_unique<support_c>(nullptr);
    client->send(301, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), {}, true);
    ASSERT_TRUE(rig::wait_until([&] { return !rig::read_file(mark).trimmed().isEmpty(); }));
    const QString process = QStringLiteral("/proc/") + QString::fromLatin1(rig::read_file(mark).trimmed());
    ASSERT_TRUE(QFileInfo::exists(process));
    client.reset();
    EXPECT_FALSE(QFileInfo::exists(process));
    EXPECT_TRUE(help_server().requests(form_en).isEmpty());
}

} // namespace
