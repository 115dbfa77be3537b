// Uploading the dumps that earlier crashes left: one form for each dump, with the key, the custom
// data in key order, the description and the file.
#include "kernel/kernel_fixture.h"
#include "kernel/raygun.h"
#include "rig/files.h"
#include "rig/http_listener.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"

#include <QDate>
#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

/// Points the crash reports at the loopback port, with the test's key, through a deployment.ini in the folder.
void deploy_crash_endpoint(const QTemporaryDir &folder, quint16 port)
{
    const QString deployment = folder.filePath(QStringLiteral("deployment.ini"));
    rig::write_file(
        deployment,
        QStringLiteral("[CrashReport]\nendpoint=http://127.0.0.1:%1/\napi_key=Kx7secret\n").arg(port).toUtf8());
    qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(deployment));
}

} // namespace

TEST(raygun, uploads_each_dump_left_with_the_key_the_custom_data_in_order_and_the_file)
{
    rig::http_listener service(true);
    QTemporaryDir folder;
    deploy_crash_endpoint(folder, service.port());
    const QString dumps = folder.filePath(QStringLiteral("dmp/raygun/"));
    Raygun *reports = Raygun::instance();
    ASSERT_TRUE(reports->initialize(dumps));
    reports->setCustomData(QStringLiteral("user_docunment_path"), QStringLiteral("/home/someone/.local/share/"));
    reports->setCustomData(QStringLiteral("5_FW_version"), QStringLiteral("1.2"));
    reports->setCustomData(QStringLiteral("1_dll_version"), QStringLiteral("0.1.0"));
    reports->setCustomData(QStringLiteral("7_FW_version"), QStringLiteral("3.0"));
    reports->removeCustomData(QStringLiteral("7_FW_version"));
    reports->removeCustomData(QStringLiteral("absent"));
    for (const char *name : {"first.dmp", "second.dmp", "notes.txt"})
        rig::write_file(dumps + QLatin1String(name), "MDMP dump of " + QByteArray(name));

    reports->uploadCrashReports();
    // A connection is listed when it is accepted, its request as its bytes arrive.
    ASSERT_TRUE(rig::wait_until([&] {
        return service.requests().size() == 2 &&
               std::all_of(service.requests().begin(), service.requests().end(), rig::http_listener::complete);
    }));
    for (const QByteArray &request : service.requests()) {
        EXPECT_TRUE(request.startsWith("POST /entries/breakpad?apikey=Kx7secret ")) << request.left(60).toStdString();
        QList<qsizetype> places;
        for (const char *part : {"name=\"apiKey\"\r\n\r\nKx7secret", "name=\"1_dll_version\"\r\n\r\n0.1.0",
                                 "name=\"5_FW_version\"\r\n\r\n1.2", "name=\"user_docunment_path\"",
                                 "name=\"desc123\"\r\n\r\nCrash Report", "name=\"upload_file_minidump\"; filename=\""})
            places.append(request.indexOf(part));
        EXPECT_FALSE(places.contains(-1)) << request.toStdString();
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "in this order";
        EXPECT_FALSE(request.contains("7_FW_version"));
        EXPECT_TRUE(request.contains("MDMP dump of first.dmp") || request.contains("MDMP dump of second.dmp"));
    }
    qunsetenv("ORVEX_DEPLOYMENT");
}

TEST(raygun, the_sender_reads_and_counts_in_files_beside_the_dumps_named_in_any_case)
{
    rig::http_listener service(true);
    QTemporaryDir folder;
    deploy_crash_endpoint(folder, service.port());
    // As a folder brought from a system whose names ignore case may hold them.
    const QString dumps = data_dir() + QStringLiteral("dmp/raygun/");
    QDir(dumps).removeRecursively();
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
    ASSERT_TRUE(rig::write_file(dumps + QStringLiteral("Custom_Data.JSON"), R"({"1_dll_version":"0.1.0"})"));
    ASSERT_TRUE(rig::write_file(dumps + QStringLiteral("CRASH.Checkpoint"), today + "\n2\nreport-0\n"));
    ASSERT_TRUE(rig::write_file(dumps + QStringLiteral("one.dmp"), "MDMP"));

    EXPECT_TRUE(Raygun::send_crash_report(dumps + QStringLiteral("one.dmp")));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_TRUE(service.requests().first().contains("name=\"1_dll_version\"\r\n\r\n0.1.0"));
    EXPECT_EQ(rig::read_file(dumps + QStringLiteral("CRASH.Checkpoint")).split('\n').mid(0, 3),
              (QList<QByteArray>{today, "3", "report-1"}));

    // The running program keeps its custom data in the file that is there.
    ASSERT_TRUE(Raygun::instance()->initialize(dumps));
    Raygun::instance()->setCustomData(QStringLiteral("5_FW_version"), QStringLiteral("1.2"));
    EXPECT_TRUE(rig::read_file(dumps + QStringLiteral("Custom_Data.JSON")).contains("5_FW_version"));
    Raygun::instance()->removeCustomData(QStringLiteral("5_FW_version"));
    EXPECT_EQ(QDir(dumps).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("CRASH.Checkpoint"), QStringLiteral("Custom_Data.JSON"),
                           QStringLiteral("one.dmp")}))
        << "no second file in other case";
    QDir(dumps).removeRecursively();
    qunsetenv("ORVEX_DEPLOYMENT");
}

namespace {

QStringList *g_printed = nullptr;
QtMessageHandler g_previous = nullptr;

void keep_message(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_printed)
        g_printed->append(text);
    if (g_previous)
        g_previous(type, context, text);
}

/// Uploads one dump to the endpoint on the port and returns what the upload printed, once its
/// reply is finished.
QStringList upload_and_keep_output(quint16 port)
{
    QTemporaryDir folder;
    deploy_crash_endpoint(folder, port);
    const QString dumps = folder.filePath(QStringLiteral("dmp/raygun/"));
    Raygun *reports = Raygun::instance();
    EXPECT_TRUE(reports->initialize(dumps));
    rig::write_file(dumps + QStringLiteral("only.dmp"), "MDMP");

    QStringList printed;
    g_printed = &printed;
    g_previous = qInstallMessageHandler(keep_message);
    reports->uploadCrashReports();
    const bool finished = rig::wait_until(
        [&] { return printed.filter(QStringLiteral("[Raygun::handleUploadFinished] Response: ")).size() == 1; });
    qInstallMessageHandler(g_previous);
    g_printed = nullptr;
    qunsetenv("ORVEX_DEPLOYMENT");
    EXPECT_TRUE(finished) << printed.join(u'\n').toStdString();
    return printed;
}

} // namespace

TEST(raygun, an_upload_that_fails_prints_the_error_and_its_text)
{
    quint16 closed_port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closed_port = probe.serverPort();
    }
    const QStringList printed = upload_and_keep_output(closed_port);
    EXPECT_EQ(printed
                  .filter(QStringLiteral("[Raygun::uploadCrashReports] Network error occurred: "
                                         "ConnectionRefusedError - Connection refused"))
                  .size(),
              1)
        << printed.join(u'\n').toStdString();
    EXPECT_EQ(printed
                  .filter(QStringLiteral("[Raygun::handleUploadFinished] Failed to upload crash report: "
                                         "Connection refused"))
                  .size(),
              1)
        << printed.join(u'\n').toStdString();
}

TEST(raygun, an_upload_the_service_refuses_prints_its_address_without_the_key)
{
    // An HTTP error's text names the whole address, query and all.
    rig::http_listener service(true, "404 Not Found");
    const QStringList printed = upload_and_keep_output(service.port());
    const QString all = printed.join(u'\n');
    EXPECT_EQ(
        printed.filter(QStringLiteral("[Raygun::uploadCrashReports] Network error occurred: ContentNotFoundError"))
            .size(),
        1)
        << all.toStdString();
    EXPECT_EQ(printed.filter(QStringLiteral("[Raygun::handleUploadFinished] Failed to upload crash report: "))
                  .filter(QStringLiteral("/entries/breakpad"))
                  .size(),
              1)
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Kx7secret"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("apikey"))) << all.toStdString();
}

namespace {
using crash_data = kernel_fixture;
}

TEST_F(crash_data, follows_the_devices_that_connect_and_disconnect)
{
    const u16 type = get_product_type(0x3A17, 0x1001);
    ASSERT_NE(type, 0);
    const QString module_key = QString::number(type) + QStringLiteral("_dll_version");
    const QString firmware_key = QString::number(type) + QStringLiteral("_FW_version");
    post_message(MSG_DEVICE_CONNECTED, make_payload(qint16(0x3A17), qint16(0x1001)));
    ASSERT_TRUE(rig::wait_until([&] { return Raygun::instance()->custom_data().contains(module_key); }));
    EXPECT_EQ(Raygun::instance()->custom_data().value(module_key), get_dll_version(type));
    EXPECT_TRUE(Raygun::instance()->custom_data().contains(firmware_key));
    post_message(MSG_DEVICE_DISCONNECTED, make_payload(qint16(0x3A17), qint16(0x1001)));
    ASSERT_TRUE(rig::wait_until([&] { return !Raygun::instance()->custom_data().contains(module_key); }));
    EXPECT_FALSE(Raygun::instance()->custom_data().contains(firmware_key));
}
