#include "rig/files.h"
#include "rig/program.h"
#include "rig/wait.h"
#include "shared/file_save.h"
#include "shared/save_loop_contents.h"
#include "shared/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

TEST(file_save, replaces_the_file_keeping_its_permissions_and_makes_missing_folders)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/new/folder/file.dat");
    ASSERT_TRUE(save_file(path, "first"));
    EXPECT_EQ(rig::read_file(path), "first");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(save_file(path, "second"));
    EXPECT_EQ(rig::read_file(path), "second");
    const auto owner_group_other = [](QFileDevice::Permissions permissions) {
        return permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    EXPECT_EQ(owner_group_other(QFile::permissions(path)), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(save_file(path, "third", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_TRUE(QFileInfo(path).isExecutable());
    EXPECT_EQ(entries(QFileInfo(path).path()), QStringList{QStringLiteral("file.dat")});
}

TEST(file_save, a_failed_save_leaves_the_old_file_and_nothing_beside_it)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/file.dat");
    ASSERT_TRUE(save_file(path, "old"));

    // A read-only folder, and a full volume as a file-size limit gives it: the write stops part
    // of the way.
    const std::function<void(rig::program &)> limits[] = {
        [&](rig::program &saver) { saver.make_read_only(dir.path()); },
        [](rig::program &saver) { saver.limit_file_size(1000); }};
    for (const auto &limit : limits) {
        rig::program saver;
        limit(saver);
        ASSERT_TRUE(
            saver.start(QStringLiteral(ORVEX_SAVE_LOOP), {QStringLiteral("once"), path, QStringLiteral("5000")}));
        ASSERT_TRUE(saver.wait_for_exit());
        EXPECT_EQ(saver.exit_code(), 1) << saver.output().toStdString();
        EXPECT_FALSE(saver.crashed());
        EXPECT_EQ(rig::read_file(path), "old");
    }
    // Without a limit the same save is made.
    EXPECT_EQ(rig::run(QStringLiteral(ORVEX_SAVE_LOOP), {QStringLiteral("once"), path, QStringLiteral("5000")}), 0);
    EXPECT_EQ(rig::read_file(path), QByteArray(5000, 'x'));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("file.dat")});
}

TEST(file_save, the_next_save_removes_what_a_killed_save_left_beside_the_file)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/macro_list.dat");
    ASSERT_TRUE(save_file(path, "old"));
    // Left by saves killed between naming their new file and the rename, by this build and by
    // earlier ones; the files of a save under way and another file's are kept.
    const QString own = QStringLiteral("macro_list.dat.saving-%1-77").arg(QCoreApplication::applicationPid());
    const QStringList kept{QStringLiteral("macro_list.dat"), QStringLiteral("macro_list.dat.saving-notes.txt"),
                           QStringLiteral("macro_list.datx.saving-5"), own};
    const QStringList left{QStringLiteral("macro_list.dat.saving-123456789012"),
                           QStringLiteral("macro_list.dat.saving-999999999-42")};
    for (const QString &name : kept.mid(1) + left)
        ASSERT_TRUE(rig::write_file(dir.path() + u'/' + name, "copy"));
    ASSERT_TRUE(save_file(path, "new"));
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(rig::read_file(path), "new");
}

TEST(file_save, leftovers_of_killed_saves_go_from_a_folder_and_those_below_it)
{
    QTemporaryDir dir;
    const QString own = QStringLiteral("Macro/macro_list.dat.saving-%1-77").arg(QCoreApplication::applicationPid());
    const QStringList kept{QStringLiteral("Setting/OrvexSettings.ini"), QStringLiteral("Setting/notes.saving-txt"),
                           QStringLiteral("a.saving-5.ini"), own};
    const QStringList left{QStringLiteral("Setting/OrvexSettings.ini.saving-123456789012"),
                           QStringLiteral("Macro/macro_list.dat.saving-999999999-42"),
                           QStringLiteral("Update/a/b/module.ini.saving-999999998-1")};
    for (const QString &name : kept + left)
        ASSERT_TRUE(rig::write_file(dir.path() + u'/' + name, "copy"));
    // A link leads nowhere outside.
    QTemporaryDir outside;
    ASSERT_TRUE(rig::write_file(outside.path() + QStringLiteral("/x.saving-123"), "other"));
    ASSERT_TRUE(QFile::link(outside.path(), dir.path() + QStringLiteral("/linked")));
    remove_save_leftovers(dir.path());
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.path() + u'/' + name)) << name.toStdString();
    for (const QString &name : left)
        EXPECT_FALSE(QFileInfo::exists(dir.path() + u'/' + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/x.saving-123")));
}

// A process that saves a large file over and over is killed many times at whatever point of a
// save it has reached: the file is always one of the two versions, whole.
TEST(file_save, a_kill_at_any_moment_leaves_the_old_file_or_the_new)
{
    const QByteArray versions[] = {save_loop::contents(0), save_loop::contents(1)};
    QByteArray settings_versions[2];
    {
        QTemporaryDir reference;
        for (int version : {0, 1}) {
            const QString path = reference.path() + QStringLiteral("/v%1.ini").arg(version);
            ASSERT_TRUE(save_loop::write_settings(path, version));
            settings_versions[version] = rig::read_file(path);
        }
    }
    for (const QString &kind : {QStringLiteral("file"), QStringLiteral("settings")}) {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/saved.dat");
        const QByteArray *expected = kind == QStringLiteral("file") ? versions : settings_versions;
        ASSERT_TRUE(save_file(path, expected[0]));
        int cut_short = 0;
        for (int round = 0; round < 40; ++round) {
            rig::program saver;
            ASSERT_TRUE(saver.start(QStringLiteral(ORVEX_SAVE_LOOP), {kind, path}));
            // Killed just after it began one of its first saves; the saves take long enough that
            // the kill lands inside one most of the time.
            const int saves = QRandomGenerator::global()->bounded(1, 4);
            ASSERT_TRUE(rig::wait_until([&] { return saver.output().count(QStringLiteral("saving")) >= saves; }))
                << saver.output().toStdString();
            saver.kill();
            const QByteArray found = rig::read_file(path);
            ASSERT_TRUE(found == expected[0] || found == expected[1])
                << kind.toStdString() << " round " << round << ": " << found.size() << " bytes";
            // The kill came between the start of a save and its end.
            if (!saver.output().trimmed().endsWith(QStringLiteral("saved")))
                ++cut_short;
            // A kill while the settings file's lock is being made leaves it empty, and the next
            // saver then waits until the lock is old enough to be taken as stale. A kill between
            // naming the new file and renaming it leaves it beside the old one, for the next save.
            for (const QString &name : entries(dir.path()))
                if (name.endsWith(QStringLiteral(".lock")))
                    QFile::remove(dir.path() + u'/' + name);
        }
        // The kills did land inside saves, or the test proved nothing.
        EXPECT_GT(cut_short, 0) << kind.toStdString();
        ASSERT_TRUE(save_file(path, expected[0]));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("saved.dat")}) << kind.toStdString();
    }
}
