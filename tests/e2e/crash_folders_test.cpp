// The dump folders emptied while the programs run, as an older packing of the diagnostics did:
// a crash of the device service and then of the main program still leaves each one's dump.
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/paths.h"

#include <QDir>
#include <csignal>
#include <gtest/gtest.h>

#include "platform/processes.h"

namespace {

QStringList dumps_in(const QString &folder)
{
    return QDir(data_dir() + QStringLiteral("dmp/") + folder).entryList({QStringLiteral("*.dmp")}, QDir::Files);
}

QString program_log_text()
{
    return rig::log_text(data_dir() + QStringLiteral("Log/OrvexII/"));
}

} // namespace

TEST(crash_folders, after_the_dump_folders_went_a_crash_of_each_program_still_leaves_its_dump)
{
    const std::string service_path = ORVEX_APP_DIR "/Kelvane Device Service";
    rig::program orvex;
    ASSERT_TRUE(orvex.start(QStringLiteral(ORVEX_APP_DIR "/Kelvane Orvex II"), {QStringLiteral(" 0")}));
    ASSERT_TRUE(rig::wait_until([] { return program_log_text().contains(QStringLiteral("Orvex kernel start")); }));
    std::vector<int> service;
    ASSERT_TRUE(rig::wait_until([&] {
        service = platform::session_processes_running(service_path);
        return !service.empty() && QDir(data_dir() + QStringLiteral("dmp/Kelvane Device Service")).exists();
    }));
    // The main program may still be saving its crash report's data there as the folders go.
    ASSERT_TRUE(rig::wait_until([] { return QDir(data_dir() + QStringLiteral("dmp/")).removeRecursively(); }));

    ASSERT_EQ(::kill(pid_t(service.front()), SIGSEGV), 0);
    EXPECT_TRUE(rig::wait_until([] { return dumps_in(QStringLiteral("Kelvane Device Service")).size() == 1; }));
    ASSERT_EQ(::kill(pid_t(orvex.pid()), SIGSEGV), 0);
    ASSERT_TRUE(rig::wait_until([&] { return !orvex.running(); }));
    EXPECT_EQ(dumps_in(QStringLiteral("raygun")).size(), 1) << orvex.output().right(600).toStdString();
    for (const QString &folder : {QStringLiteral("raygun"), QStringLiteral("Kelvane Device Service")})
        for (const QString &dump : dumps_in(folder))
            EXPECT_EQ(QFileInfo(data_dir() + QStringLiteral("dmp/") + folder + u'/' + dump).permissions() &
                          (QFile::ReadGroup | QFile::ReadOther),
                      0)
                << dump.toStdString();
    EXPECT_TRUE(rig::wait_until([&] { return platform::session_processes_running(service_path).empty(); }));
}
