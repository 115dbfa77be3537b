#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/constant_pages.h"
#include "platform/file_names.h"
#include "platform/install_record.h"
#include "platform/installed_apps.h"
#include "platform/instance_lock.h"
#include "platform/processes.h"
#include "platform/quit_signals.h"
#include "platform/readiness.h"
#include "platform/socket_peer.h"
#include "rig/program.h"
#include "rig/wait.h"

namespace {

/// Eight pages of constants with a pattern, as the compiler lays them out with the program.
constexpr std::array<std::uint8_t, 8 * 4096> constant_bytes = [] {
    std::array<std::uint8_t, 8 * 4096> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7 + i / 4096);
    return bytes;
}();

/// How many of the pages of [data, data + size) are resident in this process.
int resident_pages(const void *data, std::size_t size)
{
    QFile map(QStringLiteral("/proc/self/pagemap"));
    if (!map.open(QIODevice::ReadOnly))
        return -1;
    int resident = 0;
    const auto first = reinterpret_cast<std::uintptr_t>(data) / 4096;
    const auto last = (reinterpret_cast<std::uintptr_t>(data) + size - 1) / 4096;
    for (auto page = first; page <= last; ++page) {
        std::uint64_t entry = 0;
        if (!map.seek(qint64(page * sizeof entry)) || map.read(reinterpret_cast<char *>(&entry), sizeof entry) != 8)
            return -1;
        resident += int(entry >> 63);
    }
    return resident;
}

/// A copy of a system program under a name of the test's own, so that nobody else's processes are
/// found or ended; empty when it could not be made.
QString program_copy(const QTemporaryDir &folder, const QString &name,
                     const QString &program = QStringLiteral("/usr/bin/sleep"))
{
    const QString copy = folder.filePath(name);
    return QFile::copy(program, copy) ? copy : QString();
}

} // namespace

TEST(constant_pages, leave_memory_and_come_back_unchanged_when_read)
{
    const volatile std::uint8_t *bytes = constant_bytes.data();
    unsigned sum = 0;
    for (std::size_t i = 0; i < constant_bytes.size(); i += 512)
        sum += bytes[i];
    ASSERT_GE(resident_pages(constant_bytes.data(), constant_bytes.size()), 7);
    platform::release_constant_pages(constant_bytes.data(), constant_bytes.size());
    // The partial pages at either end stay; the whole ones between go.
    EXPECT_LE(resident_pages(constant_bytes.data(), constant_bytes.size()), 2);
    unsigned again = 0;
    for (std::size_t i = 0; i < constant_bytes.size(); i += 512)
        again += bytes[i];
    EXPECT_EQ(again, sum);
    for (std::size_t i = 0; i < constant_bytes.size(); ++i)
        ASSERT_EQ(bytes[i], std::uint8_t(i * 7 + i / 4096)) << i;
}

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
    QTemporaryDir folder;
    const QString copy = program_copy(folder, QStringLiteral("sleeper"));
    ASSERT_FALSE(copy.isEmpty());
    const std::string sleeper = copy.toStdString();
    QProcess process;
    process.start(QString::fromStdString(sleeper), {QStringLiteral("60")});
    ASSERT_TRUE(process.waitForStarted());
    const auto found = platform::processes_running(sleeper);
    EXPECT_NE(std::find(found.begin(), found.end(), int(process.processId())), found.end());
    EXPECT_TRUE(platform::processes_running(folder.path().toStdString() + "/").empty()) << "a folder runs nothing";
    EXPECT_TRUE(platform::processes_running("").empty());
    for (const std::string name : {"sleeper", "SLEEPER", "Sleeper"}) {
        const auto named = platform::processes_named(name);
        EXPECT_NE(std::find(named.begin(), named.end(), int(process.processId())), named.end()) << name;
    }
    for (const std::string &name : std::vector<std::string>{"sleepe", "sleeper2", "", sleeper})
        EXPECT_TRUE(platform::processes_named(name).empty()) << name;
    EXPECT_TRUE(platform::end_processes(sleeper, std::chrono::milliseconds(5000)));
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_TRUE(platform::processes_running(sleeper).empty());
}

// All processes of the program are asked at once; one that ignores the request is killed after
// the grace, and a process of another program is left alone.
TEST(processes, that_ignore_the_request_to_end_are_killed_after_the_grace)
{
    QTemporaryDir folder;
    const QString copy = program_copy(folder, QStringLiteral("stubborn"));
    ASSERT_FALSE(copy.isEmpty());
    QProcess polite, stubborn, other;
    stubborn.setChildProcessModifier([] { ::signal(SIGTERM, SIG_IGN); });
    for (QProcess *process : {&polite, &stubborn}) {
        process->start(copy, {QStringLiteral("60")});
        ASSERT_TRUE(process->waitForStarted());
    }
    other.start(QStringLiteral("/usr/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    ASSERT_EQ(platform::processes_running(copy.toStdString()).size(), 2u);
    EXPECT_TRUE(platform::end_processes(copy.toStdString(), std::chrono::milliseconds(200)));
    ASSERT_TRUE(polite.waitForFinished(10000));
    ASSERT_TRUE(stubborn.waitForFinished(10000));
    EXPECT_EQ(polite.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(stubborn.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(stubborn.error(), QProcess::Crashed);
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

// One of the program's processes that started while the others were given their grace was never
// asked to end: it is killed with those that stayed.
TEST(processes, that_start_during_the_grace_are_killed_too)
{
    QTemporaryDir folder;
    const QString copy = program_copy(folder, QStringLiteral("spawner"), QStringLiteral("/bin/sh"));
    ASSERT_FALSE(copy.isEmpty());
    const std::string program = copy.toStdString();
    auto leftovers = qScopeGuard([&] {
        for (const int pid : platform::processes_running(program))
            kill(pid, SIGKILL);
    });
    // Asked to end, it starts another of its kind, which ignores the request, and goes on.
    QProcess spawner;
    spawner.start(
        copy, {QStringLiteral("-c"),
               QStringLiteral("trap '\"$0\" -c \"trap \\\"\\\" TERM; while :; do sleep 1; done\" &' TERM; echo ready; "
                              "while :; do sleep 1 & wait $!; done"),
               copy});
    ASSERT_TRUE(spawner.waitForStarted());
    ASSERT_TRUE(spawner.waitForReadyRead(10000));
    ASSERT_EQ(spawner.readAll(), "ready\n");
    EXPECT_TRUE(platform::end_processes(program, std::chrono::milliseconds(2000)));
    EXPECT_TRUE(platform::processes_running(program).empty());
    ASSERT_TRUE(spawner.waitForFinished(10000));
}

TEST(processes, are_found_through_a_link_to_their_folder_also_once_their_file_is_gone)
{
    QTemporaryDir folder, elsewhere;
    const QString copy = program_copy(folder, QStringLiteral("sleeper"));
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_TRUE(QFile::link(folder.path(), elsewhere.filePath(QStringLiteral("linked"))));
    const std::string linked = elsewhere.filePath(QStringLiteral("linked/sleeper")).toStdString();
    QProcess process;
    process.start(copy, {QStringLiteral("60")});
    ASSERT_TRUE(process.waitForStarted());
    const auto running = [&](const std::string &path) {
        const auto found = platform::processes_running(path);
        return std::find(found.begin(), found.end(), int(process.processId())) != found.end();
    };
    EXPECT_TRUE(running(linked));
    // An update replaces the file while the program runs.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(running(linked)) << "once its file is gone";
    EXPECT_TRUE(running(copy.toStdString())) << "once its file is gone";
    process.kill();
    process.waitForFinished();
}

TEST(processes, of_this_session_are_those_with_its_runtime_folder)
{
    QTemporaryDir folder;
    const QString copy = program_copy(folder, QStringLiteral("sleeper"));
    ASSERT_FALSE(copy.isEmpty());
    const std::string sleeper = copy.toStdString();
    const auto start = [&](QProcess &process, const QByteArray &runtime_dir) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromUtf8(runtime_dir));
        process.setProcessEnvironment(environment);
        process.start(copy, {QStringLiteral("60")});
        return process.waitForStarted();
    };
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    QProcess ours, theirs;
    ASSERT_TRUE(start(ours, QFile::encodeName(folder.path())));
    ASSERT_TRUE(start(theirs, QFile::encodeName(folder.path() + QStringLiteral("/other"))));
    EXPECT_EQ(platform::processes_running(sleeper).size(), 2u);
    EXPECT_EQ(platform::session_processes_running(sleeper), std::vector<int>{int(ours.processId())});
    qputenv("XDG_RUNTIME_DIR", saved);
    for (QProcess *process : {&ours, &theirs}) {
        process->kill();
        process->waitForFinished();
    }
}

TEST(socket_peer, the_same_user_is_trusted)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    EXPECT_TRUE(platform::trusted_socket_peer(ends[0]));
    EXPECT_TRUE(platform::own_user_socket_peer(ends[0]));
    close(ends[0]);
    close(ends[1]);
    EXPECT_FALSE(platform::trusted_socket_peer(-1));
    EXPECT_FALSE(platform::own_user_socket_peer(-1));
}

TEST(socket_peer, a_peer_of_another_user_is_not_the_users_own)
{
    // Only the administrator can be someone else for a moment.
    if (getuid() != 0)
        GTEST_SKIP() << "another user's peer needs the administrator";
    // A temporary folder is closed to others: this one is opened for the other user.
    QTemporaryDir folder(QStringLiteral("/tmp/orvex-peer-XXXXXX"));
    QFile::setPermissions(folder.path(), QFile::Permissions(0x7777));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(folder.path() + QStringLiteral("/peer"));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(chmod(path.constData(), 0777), 0);
    ASSERT_EQ(listen(server, 1), 0);
    // Nobody connects and waits until the test has looked.
    rig::nobody_client nobody(path);
    pollfd waiting{server, POLLIN, 0};
    ASSERT_EQ(poll(&waiting, 1, 10000), 1) << "the other user could not connect: " << nobody.wait();
    const int accepted = accept(server, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(platform::own_user_socket_peer(accepted));
    EXPECT_FALSE(platform::trusted_socket_peer(accepted));
    ASSERT_EQ(write(accepted, "x", 1), 1);
    EXPECT_EQ(nobody.wait(), rig::nobody_client::byte_came);
    close(accepted);
    close(server);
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

TEST(install_record, gives_the_location_recorded_for_the_product)
{
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Vendor");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<const char *, const char *> cases[] = {
        {"[Product]\nInstallLocation=/opt/product\n", "/opt/product"},
        {"[Other]\nInstallLocation=/opt/other\n[Product]\r\n InstallLocation = /opt/a b \r\n", "/opt/a b"},
        {"[Product Two]\nInstallLocation=/opt/two\n", ""},
        {"InstallLocation=/outside/any/section\n[Product]\nVersion=2\n", ""},
        {"", ""},
    };
    for (const auto &[text, expected] : cases) {
        QFile file(folder + QStringLiteral("/install.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        EXPECT_EQ(platform::install_location("Vendor", "Product"), expected) << text;
    }
    QFile::remove(folder + QStringLiteral("/install.ini"));
    EXPECT_EQ(platform::install_location("Vendor", "Product"), "") << "no record";
}

namespace {

void write_file(const QString &path, const QByteArray &text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

}

TEST(installed_apps, are_listed_from_the_desktop_entries_with_their_folders)
{
    QTemporaryDir system;
    const QString user_apps = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    const QString system_apps = system.filePath(QStringLiteral("applications"));
    const QByteArray old_dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", system.path().toUtf8());
    // A program on PATH, one named with its folder, and one that is nowhere.
    const QString bin = system.filePath(QStringLiteral("bin"));
    write_file(bin + QStringLiteral("/studio"), "#!/bin/sh\n");
    const QByteArray old_path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent:" + bin.toUtf8());

    write_file(user_apps + QStringLiteral("/vendor/studio.desktop"),
               "[Desktop Entry]\nType=Application\nName = Studio Two \nPath=/opt/studio two\nExec=studio %u\n");
    write_file(system_apps + QStringLiteral("/vendor-studio.desktop"),
               "[Desktop Entry]\nType=Application\nName=Replaced by the user's\nExec=studio\n");
    write_file(system_apps + QStringLiteral("/hidden.desktop"), "[Desktop Entry]\nType=Application\nName=Gone\n");
    write_file(user_apps + QStringLiteral("/hidden.desktop"), "[Desktop Entry]\nHidden=true\n");
    write_file(
        system_apps + QStringLiteral("/on-path.desktop"),
        "[Desktop Action New]\nPath=/not/this\n[Desktop Entry]\nType=Application\nName=On Path\nExec=studio --new\n");
    write_file(system_apps + QStringLiteral("/quoted.desktop"),
               "[Desktop Entry]\nType=Application\nName=Quoted\nExec=\"" + bin.toUtf8() + "/studio\" -x\n");
    write_file(system_apps + QStringLiteral("/nowhere.desktop"),
               "[Desktop Entry]\nType=Application\nName=Nowhere\nExec=no-such-program\n");
    write_file(system_apps + QStringLiteral("/link.desktop"), "[Desktop Entry]\nType=Link\nName=A Link\n");

    std::vector<std::pair<std::string, std::string>> found;
    for (const auto &app : platform::installed_applications())
        found.emplace_back(app.name, app.folder);
    const std::string b = bin.toStdString();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Studio Two", "/opt/studio two"}, {"Nowhere", ""}, {"On Path", b}, {"Quoted", b}};
    EXPECT_EQ(found, expected);

    qputenv("XDG_DATA_DIRS", old_dirs);
    qputenv("PATH", old_path);
    QDir(user_apps).removeRecursively();
}

TEST(processes, a_program_started_by_the_suite_meets_the_file_size_limit_as_it_would_alone)
{
    struct sigaction before = {};
    sigaction(SIGXFSZ, nullptr, &before);
    auto restore = qScopeGuard([&] { sigaction(SIGXFSZ, &before, nullptr); });
    platform::start_program();
    // This process outlives a write past the limit; what it starts is ended by one, as it would be alone.
    QProcess child;
    child.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("ulimit -f 1; head -c 2048 /dev/zero > \"$0\"; echo $?"),
         QDir::temp().filePath(QStringLiteral("orvex_file_size_limit_%1").arg(QCoreApplication::applicationPid()))});
    ASSERT_TRUE(child.waitForFinished(10000));
    QFile::remove(child.arguments().last());
    EXPECT_EQ(child.readAllStandardOutput().trimmed().toInt(), 128 + SIGXFSZ) << "the writer was ended by the signal";
    const std::array<char, 2048> bytes{};
    const QString path =
        QDir::temp().filePath(QStringLiteral("orvex_own_limit_%1").arg(QCoreApplication::applicationPid()));
    auto gone = qScopeGuard([&] { QFile::remove(path); });
    const QByteArray file = path.toLocal8Bit();
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const bool refused = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == 1024 &&
                             ::write(fd, bytes.data(), bytes.size()) < 0 && errno == EFBIG;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "this process's write failed with its error";
}

TEST(processes, one_is_asked_to_end_and_killed_when_it_stays)
{
    QProcess stubborn;
    stubborn.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"), QStringLiteral("import signal, time; signal.signal(signal.SIGTERM, "
                                              "signal.SIG_IGN); print('ready', flush=True); time.sleep(60)")});
    ASSERT_TRUE(stubborn.waitForReadyRead(10000));
    EXPECT_EQ(platform::end_process(int(stubborn.processId()), std::chrono::milliseconds(300)),
              platform::process_end::killed);
    ASSERT_TRUE(stubborn.waitForFinished(10000));
    EXPECT_EQ(stubborn.exitStatus(), QProcess::CrashExit);

    // Started by the platform layer, the program is reaped through its descriptor.
    auto child = platform::child_process_i::start("/usr/bin/sleep", {"60"});
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->reap());
    const int pid = child->id();
    EXPECT_EQ(platform::end_process(pid, std::chrono::milliseconds(5000)), platform::process_end::ended);
    EXPECT_EQ(platform::wait_readable({child->descriptor()}, std::chrono::milliseconds(5000)),
              std::vector<std::size_t>{0});
    EXPECT_TRUE(child->reap());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(pid))) << "no zombie is left";
    EXPECT_EQ(platform::end_process(pid, std::chrono::milliseconds(100)), platform::process_end::not_there);
    EXPECT_FALSE(platform::child_process_i::start("/nonexistent/program", {}));
}
