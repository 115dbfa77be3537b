// The crash handler in programs that crash: one dump each, which the debugger opens at the
// crashing function, and the program run after it, which can't hold the crashed process up.
#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString victim = QStringLiteral(ORVEX_CRASH_VICTIM);

QStringList dumps(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.dmp")}, QDir::Files);
}

/// The debugger's backtrace of a dump.
QString backtrace(const QString &dump)
{
    QString output;
    rig::run(QStringLiteral("lldb-14"),
             {QStringLiteral("-b"), QStringLiteral("-x"), victim, QStringLiteral("-c"), dump, QStringLiteral("-o"),
              QStringLiteral("bt")},
             &output);
    return output;
}

struct crash_case {
    const char *kind;
    const char *function;
};

} // namespace

TEST(crash_dump, a_crash_leaves_one_dump_that_the_debugger_opens_at_the_crashing_function)
{
    for (const auto &c : {crash_case{"segv", "crash_by_null_write"}, crash_case{"abort", "crash_by_abort"},
                          crash_case{"overflow", "crash_by_overflow"}}) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("dmp/victim/"));
        QString output;
        EXPECT_NE(rig::run(victim, {folder, QString::fromLatin1(c.kind), QStringLiteral("id")}, &output), 0);
        const QStringList written = dumps(folder);
        ASSERT_EQ(written.size(), 1) << output.toStdString();
        EXPECT_EQ(folder + written.first(), output.section(u'\n', 0, 0)) << "the path prepared at installation";
        EXPECT_EQ(QFileInfo(folder + written.first()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        const QString trace = backtrace(folder + written.first());
        EXPECT_TRUE(trace.contains(QString::fromLatin1(c.function))) << trace.toStdString();
    }
}

TEST(crash_dump, named_by_time_it_describes_the_signal_and_a_folder_that_cannot_be_made_installs_nothing)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("dmp/"));
    QString output;
    EXPECT_NE(rig::run(victim, {folder, QStringLiteral("segv"), QStringLiteral("time")}, &output), 0);
    const QStringList written = dumps(folder);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.dmp$"))
                    .match(written.first())
                    .hasMatch())
        << written.first().toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("errCode: b\nerrAddr: 10\nerrFlag: 1\nerrPara: 0")))
        << output.toStdString();

    rig::write_file(home.filePath(QStringLiteral("file")), "not a folder");
    EXPECT_EQ(rig::run(victim,
                       {home.filePath(QStringLiteral("file/dmp")), QStringLiteral("segv"), QStringLiteral("id")},
                       &output),
              3);
}

TEST(crash_dump, the_program_after_the_dump_gets_its_path_and_is_ended_when_it_hangs)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("dmp/"));
    const QString told = home.filePath(QStringLiteral("told"));
    QString output;
    EXPECT_NE(
        rig::run(victim,
                 {folder, QStringLiteral("abort"), QStringLiteral("id"), QStringLiteral("/bin/sh"),
                  QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" > '%1'").arg(told), QStringLiteral("sh")},
                 &output),
        0);
    ASSERT_EQ(dumps(folder).size(), 1);
    EXPECT_EQ(rig::read_file(told), (folder + dumps(folder).first()).toUtf8());

    QElapsedTimer clock;
    clock.start();
    rig::run(victim,
             {folder, QStringLiteral("segv"), QStringLiteral("id"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
              QStringLiteral("sleep 60"), QStringLiteral("sh")},
             &output, 30000);
    // The crashed process waits a second for the program, then ends it and itself.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(dumps(folder).size(), 2);
}

TEST(crash_dump, a_dump_folder_removed_after_the_start_is_made_again_with_its_parents_at_the_crash)
{
    for (const char *naming : {"id", "time"}) {
        SCOPED_TRACE(naming);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("dmp/victim/"));
        QString output;
        EXPECT_NE(
            rig::run(victim, {folder, QStringLiteral("segv_after_removal"), QString::fromLatin1(naming)}, &output), 0);
        const QStringList written = dumps(folder);
        ASSERT_EQ(written.size(), 1) << output.toStdString();
        for (const QString &made : {home.filePath(QStringLiteral("dmp")), folder})
            EXPECT_EQ(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0)
                << made.toStdString();
        EXPECT_TRUE(backtrace(folder + written.first()).contains(QStringLiteral("crash_by_null_write")));
    }
}
