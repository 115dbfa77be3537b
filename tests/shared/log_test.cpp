#include "rig/files.h"
#include "shared/log.h"

#include <QDir>
#include <QFile>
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

TEST(log, writes_stamped_crlf_lines_and_rolls_over_past_the_limit)
{
    QTemporaryDir home;
    log_c log(60, 5);
    log.open(home.path() + u'/', QStringLiteral("Unit"));
    const QString folder = home.path() + QStringLiteral("/Log/Unit/");
    log.write(QStringLiteral("first"));
    const QByteArray text = read_file(log.file_name());
    EXPECT_TRUE(text.endsWith(" first\r\n")) << text.constData();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d\\d:\\d\\d:\\d\\d:\\d{1,3} first"))
                    .match(QString::fromUtf8(text))
                    .hasMatch())
        << text.constData();
    log.write(QString(60, u'x')); // past the limit: the next line goes to a file of this second
    log.write(QStringLiteral("after"));
    QByteArray all;
    for (const QString &name : log_files(folder))
        all += read_file(folder + name);
    EXPECT_TRUE(all.contains(" first\r\n") && all.contains(" after\r\n")) << "no line is lost in a roll-over";
    EXPECT_LE(log_files(folder).size(), 2);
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
    log_c log(10, 5);
    log.open(home.path() + u'/', QStringLiteral("Unit"));
    const QString folder = home.path() + QStringLiteral("/Log/Unit");
    // The folder moves away and a plain file takes its name: no new log file can be made there,
    // while the open one goes on.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("_moved")));
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    log.write(QStringLiteral("one line past the limit"));
    log.write(QStringLiteral("kept"));
    const QStringList moved = QDir(folder + QStringLiteral("_moved")).entryList(QDir::Files);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(read_file(folder + QStringLiteral("_moved/") + moved[0]).contains("kept"));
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
