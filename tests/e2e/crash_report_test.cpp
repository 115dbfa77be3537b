// A crash of the main program: one dump in the data folder, sent at once by a fresh process to
// the crash-report service with the custom data, and the program ends promptly however the
// service answers.
#include "rig/files.h"
#include "rig/http_listener.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QStringList dumps()
{
    return QDir(data_dir() + QStringLiteral("dmp/raygun/")).entryList({QStringLiteral("*.dmp")}, QDir::Files);
}

QString program_log_text()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
}

/// The sender's count of the day's reports: the date, the count and the last report code.
QList<QByteArray> checkpoint_lines()
{
    return rig::read_file(data_dir() + QStringLiteral("dmp/raygun/crash.checkpoint")).split('\n');
}

/// Starts the program in the tray against the service and crashes it once it runs.
void start_and_crash(rig::program &orvex, const rig::http_listener &service, QTemporaryDir &folder)
{
    const QString deployment = folder.filePath(QStringLiteral("deployment.ini"));
    ASSERT_TRUE(
        rig::write_file(deployment, QStringLiteral("[CrashReport]\nendpoint=http://127.0.0.1:%1\napi_key=Kx7secret\n")
                                        .arg(service.port())
                                        .toUtf8()));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEX_DEPLOYMENT"), deployment);
    ASSERT_TRUE(orvex.start(QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II"), {QStringLiteral(" 0")}, environment));
    ASSERT_TRUE(rig::wait_until([] { return program_log_text().contains(QStringLiteral("Orvex kernel start")); }));
    EXPECT_TRUE(program_log_text().contains(QStringLiteral("MainWindow::setup_raygun_crash_handler_SUCCESSFUL")));
    // The start has filled the reports' data.
    ASSERT_TRUE(rig::wait_until([] {
        return rig::read_file(data_dir() + QStringLiteral("dmp/raygun/custom_data.json")).contains("1_dll_version");
    }));
    ASSERT_EQ(::kill(static_cast<pid_t>(orvex.pid()), SIGSEGV), 0);
}

} // namespace

TEST(crash_report, a_crash_leaves_one_dump_and_sends_it_with_the_versions)
{
    rig::http_listener service(true);
    QTemporaryDir folder;
    rig::program orvex;
    start_and_crash(orvex, service, folder);
    // The service answers from this event loop while the program ends.
    ASSERT_TRUE(rig::wait_until([&] { return !orvex.running(); }));
    EXPECT_TRUE(orvex.crashed()) << "it ends with its signal";
    ASSERT_EQ(dumps().size(), 1);
    ASSERT_TRUE(rig::wait_until([&] { return service.requests().size() == 1; }));
    const QByteArray request = service.requests().first();
    EXPECT_TRUE(request.startsWith("POST /entries/breakpad?apikey=Kx7secret ")) << request.left(80).toStdString();
    for (const char *field :
         {"name=\"1_dll_version\"", "name=\"user_docunment_path\"", "name=\"upload_file_minidump\"", "MDMP"})
        EXPECT_TRUE(request.contains(field)) << field;
    ASSERT_TRUE(rig::wait_until(
        [] { return program_log_text().contains(QStringLiteral("Raygun::minidump_callback_4_RESULT_SUCCEEDED")); }));
    EXPECT_FALSE(program_log_text().contains(QStringLiteral("Kx7secret"))) << "the key is never logged";
    EXPECT_EQ(dumps().size(), 1) << "the dump stays after sending";
    // The sender counts the report beside the dumps, never in whatever folder the program ran from.
    const QList<QByteArray> checkpoint = checkpoint_lines();
    ASSERT_GE(checkpoint.size(), 3);
    EXPECT_EQ(checkpoint[0], QDate::currentDate().toString(Qt::ISODate).toLatin1());
    EXPECT_EQ(checkpoint[1], "1");
    EXPECT_EQ(checkpoint[2], "report-1");
    EXPECT_FALSE(QDir::current().exists(QStringLiteral("crash.checkpoint")));
}

TEST(crash_report, a_report_the_service_refuses_leaves_no_key_in_any_output_and_is_counted_beside_the_dumps)
{
    rig::http_listener service(true, "404 Not Found");
    QTemporaryDir folder;
    rig::program orvex;
    start_and_crash(orvex, service, folder);
    ASSERT_TRUE(rig::wait_until([&] { return !orvex.running(); }));
    ASSERT_TRUE(rig::wait_until([] { return checkpoint_lines().size() >= 3; }));
    EXPECT_EQ(checkpoint_lines()[1], "1");
    EXPECT_FALSE(QDir::current().exists(QStringLiteral("crash.checkpoint")));
    EXPECT_TRUE(program_log_text().contains(QStringLiteral("Raygun::minidump_callback_7_RESULT_FAILED")));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_TRUE(service.requests().first().startsWith("POST /entries/breakpad?apikey=Kx7secret "));
    // The error is named, never described: its text would carry the address and the key.
    const QString output = orvex.output();
    EXPECT_TRUE(output.contains(QStringLiteral("error: ContentNotFoundError"))) << output.right(600).toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Kx7secret"))) << output.toStdString();
    EXPECT_FALSE(program_log_text().contains(QStringLiteral("Kx7secret")));
}

TEST(crash_report, a_service_that_never_answers_does_not_hold_the_crashed_program)
{
    rig::http_listener service(false);
    QTemporaryDir folder;
    rig::program orvex;
    QElapsedTimer clock;
    start_and_crash(orvex, service, folder);
    clock.start();
    ASSERT_TRUE(rig::wait_until([&] { return !orvex.running(); }, 20000));
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(dumps().size(), 1);
    EXPECT_TRUE(rig::wait_until(
        [] { return program_log_text().contains(QStringLiteral("Raygun::minidump_callback_7_RESULT_FAILED")); }));
}

TEST(crash_report, a_dump_that_cannot_be_written_is_reported_and_not_sent)
{
    rig::http_listener service(true);
    QTemporaryDir folder;
    rig::program orvex;
    // As on a full volume: no file grows past 4 KiB, and any dump is larger.
    orvex.limit_file_size(4 * 1024);
    start_and_crash(orvex, service, folder);
    ASSERT_TRUE(rig::wait_until([&] { return !orvex.running(); }));
    EXPECT_TRUE(orvex.crashed());
    EXPECT_TRUE(orvex.output().contains(QStringLiteral("[Raygun::minidump_callback]Failed_to_generate_minidump_file")))
        << orvex.output().right(400).toStdString();
    EXPECT_TRUE(service.requests().isEmpty());
}
