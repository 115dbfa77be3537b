#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/file_names.h"
#include "platform/instance_lock.h"
#include "platform/processes.h"
#include "platform/quit_signals.h"
#include "platform/socket_peer.h"

TEST(file_names, libraries_and_programs_take_the_system_names)
{
    EXPECT_EQ(platform::library_file("Lumafx/Lumafx.dll"), "Lumafx/Lumafx.so");
    EXPECT_EQ(platform::library_file("Quillet.DLL"), "Quillet.so");
    EXPECT_EQ(platform::program_file("Kelvane Device Service.exe"), "Kelvane Device Service");
    EXPECT_EQ(platform::program_file("plain"), "plain");
}

TEST(instance_lock, is_held_once_and_free_again_when_released)
{
    auto first = platform::instance_lock_i::take("unit-lock");
    ASSERT_TRUE(first);
    EXPECT_FALSE(platform::instance_lock_i::take("unit-lock"));
    EXPECT_TRUE(platform::instance_lock_i::take("another-lock"));
    first.reset();
    EXPECT_TRUE(platform::instance_lock_i::take("unit-lock"));
}

TEST(instance_lock, a_runtime_folder_that_is_missing_or_open_to_others_is_not_used)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    for (const QByteArray &folder : {QByteArray(saved + "/missing"), QByteArray("/tmp")}) {
        qputenv("XDG_RUNTIME_DIR", folder);
        auto lock = platform::instance_lock_i::take("unit-lock");
        ASSERT_TRUE(lock) << folder.constData();
        EXPECT_TRUE(lock->holds()) << "the private folder in the temporary folder stands in";
        EXPECT_FALSE(platform::instance_lock_i::take("unit-lock"));
    }
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(processes, are_found_by_program_file_and_ended)
{
    // A program file of the test's own: nobody else's processes may be ended.
    QTemporaryDir folder;
    const QString copy = folder.path() + QStringLiteral("/sleeper");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), copy));
    const std::string sleeper = copy.toStdString();
    QProcess process;
    process.start(QString::fromStdString(sleeper), {QStringLiteral("60")});
    ASSERT_TRUE(process.waitForStarted());
    const auto found = platform::processes_running(sleeper);
    EXPECT_NE(std::find(found.begin(), found.end(), int(process.processId())), found.end());
    EXPECT_TRUE(platform::processes_running(folder.path().toStdString() + "/").empty()) << "a folder runs nothing";
    EXPECT_TRUE(platform::processes_running("").empty());
    EXPECT_TRUE(platform::end_processes(sleeper, std::chrono::milliseconds(5000)));
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_TRUE(platform::processes_running(sleeper).empty());
}

TEST(socket_peer, the_same_user_is_trusted)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_TRUE(platform::trusted_socket_peer(ends[0]));
    close(ends[0]);
    close(ends[1]);
    EXPECT_FALSE(platform::trusted_socket_peer(-1));
}

TEST(quit_signals, a_termination_request_makes_the_descriptor_readable)
{
    auto signals = platform::quit_signals_i::install();
    ASSERT_TRUE(signals);
    EXPECT_FALSE(platform::quit_signals_i::install()) << "one watcher for the process";
    kill(getpid(), SIGTERM);
    char byte = 0;
    EXPECT_EQ(read(signals->descriptor(), &byte, 1), 1);
    signals->acknowledge();
}
