#include "rig/files.h"
#include "rig/wait.h"
#include "shared/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QStringList log_files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

using rig::read_file;

} // namespace

/// A log folder that already holds a small file of an earlier day, which `open` reuses: a roll-over
/// then has to make a file of another name.
QString folder_with_an_old_file(const QTemporaryDir &home)
{
    const QString folder = home.path() + QStringLiteral("/Log/Unit/");
    EXPECT_TRUE(rig::write_file(folder + QStringLiteral("2020_01_01_00_00_00.txt"), "old\r\n"));
    return folder;
}

TEST(log, writes_stamped_crlf_lines_and_rolls_over_past_the_limit)
{
    QTemporaryDir home;
    const QString folder = folder_with_an_old_file(home);
    log_c log(60, 5);
    log.open(home.path() + u'/', QStringLiteral("Unit"));
    log.write(QStringLiteral("first"));
    const QByteArray text = read_file(log.file_name());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\r\\n\\d{8}_\\d\\d:\\d\\d:\\d\\d:\\d{1,3} first\\r\\n$"))
                    .match(QString::fromUtf8(text))
                    .hasMatch())
        << text.constData();
    log.write(QString(60, u'x')); // past the limit: the next line goes to a new file
    log.write(QStringLiteral("after"));
    ASSERT_EQ(log_files(folder).size(), 2);
    EXPECT_TRUE(read_file(folder + log_files(folder)[0]).contains(" first\r\n"));
    EXPECT_TRUE(read_file(folder + log_files(folder)[1]).endsWith(" after\r\n"));
}

TEST(log, reuses_the_newest_small_file_but_not_one_at_the_limit)
{
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Log/Unit/");
    QDir().mkpath(folder);
    QFile full(folder + QStringLiteral("2020_01_01_00_00_00.txt"));
    full.open(QIODevice::WriteOnly);
    full.write(QByteArray(100, 'a'));
    full.close();
    log_c log(100, 5);
    log.open(home.path() + u'/', QStringLiteral("Unit"));
    EXPECT_NE(log.file_name(), full.fileName()) << "a file of exactly the limit is not reused";
    log_c again(1000, 5);
    again.open(home.path() + u'/', QStringLiteral("Unit"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(log, keeps_writing_to_the_old_file_when_a_new_one_cannot_be_made)
{
    QTemporaryDir home;
    const QString folder = folder_with_an_old_file(home).chopped(1);
    log_c log(10, 5);
    log.open(home.path() + u'/', QStringLiteral("Unit"));
    // The folder moves away and a plain file takes its name: no new log file can be made there,
    // while the open one goes on.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("_moved")));
    ASSERT_TRUE(rig::write_file(folder, {}));
    log.write(QStringLiteral("one line past the limit"));
    log.write(QStringLiteral("kept"));
    EXPECT_TRUE(read_file(folder + QStringLiteral("_moved/2020_01_01_00_00_00.txt")).contains("kept"));
}

TEST(log, keeps_only_the_newest_files)
{
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Log/Unit/");
    for (int day = 1; day <= 7; ++day) {
        const QString name = folder + QStringLiteral("2020_01_0%1_00_00_00.txt").arg(day);
        ASSERT_TRUE(rig::write_file(name, QByteArray(100, 'x')));
        QFile file(name);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2020, 1, day), QTime(0, 0)), QFileDevice::FileModificationTime);
    }
    log_c log(50, 5, 10);
    log.open(home.path() + u'/', QStringLiteral("Unit"));
    ASSERT_TRUE(rig::wait_until([&] { return log_files(folder).size() == 5; }));
    EXPECT_FALSE(log_files(folder).contains(QStringLiteral("2020_01_01_00_00_00.txt")));
    EXPECT_FALSE(log_files(folder).contains(QStringLiteral("2020_01_03_00_00_00.txt")));
    EXPECT_TRUE(log_files(folder).contains(QStringLiteral("2020_01_04_00_00_00.txt")));
}

TEST(log, pruned_on_new_files_keeps_the_newest_at_open_and_at_each_roll_over)
{
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Log/Unit/");
    for (int day = 1; day <= 7; ++day) {
        const QString name = folder + QStringLiteral("2020_01_0%1_00_00_00.txt").arg(day);
        ASSERT_TRUE(rig::write_file(name, QByteArray(100, 'x')));
        QFile file(name);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(QDate(2020, 1, day), QTime(0, 0)), QFileDevice::FileModificationTime);
    }
    log_c log(50, 5);
    log.open(home.path() + u'/', QStringLiteral("Unit"), log_c::pruning::on_new_file);
    // Every old file is past the limit: a new one is started, and at once only five remain.
    QStringList files = log_files(folder);
    ASSERT_EQ(files.size(), 5);
    EXPECT_FALSE(files.contains(QStringLiteral("2020_01_03_00_00_00.txt")));
    EXPECT_TRUE(files.contains(QStringLiteral("2020_01_04_00_00_00.txt")));
    EXPECT_TRUE(files.contains(QFileInfo(log.file_name()).fileName()));

    // A roll-over in a later second starts another file and drops the oldest one left.
    ASSERT_TRUE(rig::wait_until([&] {
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) + u".txt" !=
               QFileInfo(log.file_name()).fileName();
    }));
    log.write(QString(60, u'x'));
    files = log_files(folder);
    ASSERT_EQ(files.size(), 5);
    EXPECT_FALSE(files.contains(QStringLiteral("2020_01_04_00_00_00.txt")));
}

TEST(log, lines_from_many_threads_stay_whole)
{
    QTemporaryDir home;
    log_c log;
    log.open(home.path() + u'/', QStringLiteral("Unit"));
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(QThread::create([&log, t] {
            for (int i = 0; i < 200; ++i)
                log.write(QStringLiteral("thread %1 line %2 end").arg(t).arg(i));
        }));
    for (auto &thread : threads)
        thread->start();
    for (auto &thread : threads)
        thread->wait();
    const QList<QByteArray> lines = read_file(log.file_name()).split('\n');
    int whole = 0;
    for (const QByteArray &line : lines)
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.endsWith(" end\r")) << line.constData();
            ++whole;
        }
    EXPECT_EQ(whole, 800);
}

TEST(log, write_before_open_never_fails)
{
    log_c log;
    log.write(QStringLiteral("to the debug output only"), true);
    EXPECT_TRUE(log.file_name().isEmpty());
}
