#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/autostart.h"

namespace {

const char entry_name[] = "Kelvane Orvex II";

QString entry_file()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/kelvane-orvex-ii.desktop");
}

} // namespace

TEST(autostart, exec_lines_round_trip_awkward_arguments)
{
    const std::vector<std::vector<std::string>> commands = {
        {"/opt/suite/program", "0"},
        {"/home/user/My Games 0/Kelvane Orvex II", "0"},
        {"/tmp/a\"quote$dollar`tick\\slash/prog", "0"},
        {"/tmp/100% sure/prog", "0"},
        {"/tmp/line\nbreak/prog", ""},
    };
    for (const auto &command : commands) {
        const std::string line = platform::exec_line(command);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(platform::parse_exec_line(line), command) << line;
    }
    EXPECT_EQ(platform::exec_line({"/home/user/My Games 0/Kelvane Orvex II", "0"}),
              "\"/home/user/My Games 0/Kelvane Orvex II\" 0");
    EXPECT_EQ(platform::exec_line({"/tmp/a\"b/prog"}), "\"/tmp/a\\\\\"b/prog\"")
        << "the quote is escaped for the command, its backslash again for the entry";
}

TEST(autostart, an_entry_switched_off_stays_and_reads_as_off)
{
    QFile::remove(entry_file());
    EXPECT_TRUE(platform::autostart_command(entry_name).empty()) << "no entry";

    const std::vector<std::string> command = {"/srv/My Games 0/Kelvane Orvex II", "0"};
    ASSERT_TRUE(platform::set_autostart(entry_name, command, true));
    EXPECT_EQ(platform::autostart_command(entry_name), command);

    ASSERT_TRUE(platform::set_autostart(entry_name, command, false));
    EXPECT_TRUE(QFile::exists(entry_file()));
    EXPECT_TRUE(platform::autostart_command(entry_name).empty());
}

TEST(autostart, the_entry_is_valid_for_the_desktop)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate, of the project's packages";
    for (const bool on : {true, false}) {
        ASSERT_TRUE(platform::set_autostart(entry_name, {"/srv/My \"Games\" 0/Kelvane Orvex II", "0"}, on));
        QProcess process;
        process.start(validator, {entry_file()});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), 0) << output.constData();
        EXPECT_TRUE(output.trimmed().isEmpty()) << output.constData();
    }
}

TEST(autostart, a_folder_that_cannot_be_written_fails_the_write)
{
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart");
    QFile::remove(entry_file());
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the folder should be";
    blocker.close();
    EXPECT_FALSE(platform::set_autostart(entry_name, {"/opt/prog", "0"}, true));
    QFile::remove(folder);
}
