#include "rig/files.h"
#include "rig/program.h"
#include "shared/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using rig::read_file;

void write_file(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(rig::write_file(path, bytes));
}

/// Source and destination folders of a copy, in a temporary folder of the test's own.
class paths : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString from = dir.path() + QStringLiteral("/from/");
    const QString to = dir.path() + QStringLiteral("/to/");
};

} // namespace

TEST_F(paths, language_codes)
{
    for (unsigned index : {0u, 1u, 6u, 65535u})
        EXPECT_EQ(language_code(index), QStringLiteral("en")) << index;
    EXPECT_EQ(language_code(4), QStringLiteral("de"));
    EXPECT_EQ(language_code(5), QStringLiteral("fr"));
}

TEST_F(paths, data_folder_is_under_the_generic_data_location)
{
    EXPECT_TRUE(data_dir().endsWith(QStringLiteral("/Kelvane/Orvex II/")));
    EXPECT_TRUE(data_dir().startsWith(data_root_dir()));
    EXPECT_TRUE(QDir(setting_dir()).exists());
}

TEST_F(paths, find_file_ignores_case_and_falls_back_to_the_name_asked)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    write_file(folder + QStringLiteral("Version.ini"), "x");
    EXPECT_EQ(find_file(folder, QStringLiteral("version.ini")), folder + QStringLiteral("Version.ini"));
    EXPECT_EQ(find_file(folder, QStringLiteral("other.ini")), folder + QStringLiteral("other.ini"));
    EXPECT_EQ(find_file(folder + QStringLiteral("VERSION.INI")), folder + QStringLiteral("Version.ini"));
    EXPECT_EQ(find_file(folder + QStringLiteral("other.ini")), folder + QStringLiteral("other.ini"));
}

TEST_F(paths, copy_dir_replaces_files_keeps_modes_and_leaves_other_files)
{
    write_file(from + QStringLiteral("a.txt"), "new");
    write_file(from + QStringLiteral("sub/tool"), "#!");
    QFile::setPermissions(from + QStringLiteral("sub/tool"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write_file(to + QStringLiteral("a.txt"), "old");
    write_file(to + QStringLiteral("keep.txt"), "mine");

    EXPECT_TRUE(copy_dir(from, to));
    EXPECT_EQ(read_file(to + QStringLiteral("a.txt")), "new");
    EXPECT_EQ(read_file(to + QStringLiteral("keep.txt")), "mine");
    EXPECT_TRUE(QFile::permissions(to + QStringLiteral("sub/tool")) & QFile::ExeOwner);
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the copy and the file kept, nothing else";
}

TEST_F(paths, copy_dir_tells_of_a_destination_that_it_cannot_remove)
{
    write_file(from + QStringLiteral("a.txt"), "new");
    write_file(from + QStringLiteral("b.txt"), "new");
    // A folder that holds a file stands where a file goes, for any user.
    write_file(to + QStringLiteral("a.txt/inside"), "mine");
    // The program log of this test program is not open: its lines go to the error output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_dir(from, to));
    const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(log.contains(QStringLiteral("On copy dir, remove file failed, file = ") + to + QStringLiteral("a.txt")))
        << log.toStdString();
    EXPECT_EQ(read_file(to + QStringLiteral("a.txt/inside")), "mine");
    EXPECT_EQ(read_file(to + QStringLiteral("b.txt")), "new") << "the other files are copied";
}

TEST_F(paths, copy_dir_keeps_a_file_that_its_user_made_read_only)
{
    write_file(from + QStringLiteral("a.txt"), "new");
    write_file(from + QStringLiteral("b.txt"), "new");
    write_file(to + QStringLiteral("a.txt"), "mine");
    // The file's own mark, which root does not pass either.
    ASSERT_TRUE(QFile::setPermissions(to + QStringLiteral("a.txt"), QFile::ReadOwner | QFile::ReadGroup));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_dir(from, to));
    const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(log.count(QStringLiteral("On copy dir, remove file failed, file = ") + to + QStringLiteral("a.txt")), 1)
        << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("On copy dir, copy file failed, source file = %1, destination file = %2")
                            .arg(from + QStringLiteral("a.txt"), to + QStringLiteral("a.txt"))),
              20);
    EXPECT_EQ(read_file(to + QStringLiteral("a.txt")), "mine");
    const auto user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(to + QStringLiteral("a.txt")) & ~user, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_EQ(read_file(to + QStringLiteral("b.txt")), "new") << "the other files are copied";
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing is left beside them";
}

TEST_F(paths, a_copy_that_fails_part_way_keeps_the_old_file)
{
    // A file-size limit fails the write part of the way, as a full volume does.
    write_file(from + QStringLiteral("devices.json"), QByteArray(8192, 'n'));
    write_file(to + QStringLiteral("devices.json"), "old");
    rig::program copier;
    copier.limit_file_size(4096);
    ASSERT_TRUE(copier.start(QStringLiteral(ORVEX_SAVE_LOOP), {QStringLiteral("copy"), from, to}));
    ASSERT_TRUE(copier.wait_for_exit());
    EXPECT_EQ(copier.exit_code(), 1) << copier.output().toStdString();
    EXPECT_TRUE(copier.output().contains(QStringLiteral("On copy dir, copy file failed")))
        << copier.output().toStdString();
    EXPECT_EQ(read_file(to + QStringLiteral("devices.json")), "old");
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("devices.json")});
}

TEST_F(paths, copy_dir_of_a_missing_source_creates_nothing)
{
    EXPECT_FALSE(copy_dir(dir.path() + QStringLiteral("/none/"), to));
    EXPECT_FALSE(QDir(to).exists());
}

TEST_F(paths, waits_serve_events_and_negative_ones_return_at_once)
{
    int served = 0;
    QTimer::singleShot(0, [&] { ++served; });
    wait_ms(-1);
    EXPECT_EQ(served, 0) << "a negative wait runs no event loop";
    wait_ms(0);
    EXPECT_EQ(served, 1) << "a wait of 0 still serves the events that are due";
    sleep_ms(-1);
}

TEST_F(paths, copy_dir_leaves_a_destination_file_of_any_name_alone)
{
    write_file(from + QStringLiteral("a.txt"), "new");
    write_file(to + QStringLiteral("a.txt.partial"), "mine");
    EXPECT_TRUE(copy_dir(from, to));
    EXPECT_EQ(read_file(to + QStringLiteral("a.txt.partial")), "mine");
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file is left";
}
