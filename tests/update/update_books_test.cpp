// The bookkeeping files of the update client, against the product database of the application
// folder: the suite is installed at the project's version, the sample mouse's module at 1.0.0.
#include "kernel/tray/notify_update_fm.h"
#include "shared/services.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "update/update_fixture.h"

#include <QFile>

using namespace update_test;

namespace {

class update_books : public kernel_fixture {
protected:
    void SetUp() override
    {
        QDir(update_dir()).removeRecursively();
        QDir().mkpath(update_dir());
        kernel_fixture::SetUp();
    }

    QString ini(const QString &group, const QString &key) const
    {
        return settings_file(update_dir(), QStringLiteral("Update.ini")).value(group, key).toString();
    }
    /// A verified package recorded as the mouse's module at that version.
    QString keep_package(const QString &name, const QString &version)
    {
        const QString path = update_dir() + name;
        EXPECT_TRUE(rig::write_file(path, "package"));
        books.record_downloaded_package(mouse, QStringLiteral("Dll"), read_version(version), path, {});
        return path;
    }

    update_books_c books{update_dir()};
};

TEST_F(update_books, a_newer_latest_version_drops_the_stored_package_and_an_equal_one_keeps_it)
{
    struct row {
        const char *latest;
        bool kept;
    };
    for (const row &r : {row{"1.5.0", true}, row{"1.6.0", false}, row{"0.0.0.0", false}, row{"1.4.0", true}}) {
        SCOPED_TRACE(r.latest);
        const QString path = keep_package(QStringLiteral("mouse.7z"), QStringLiteral("1.5.0"));
        books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QLatin1String(r.latest)));
        EXPECT_EQ(QFileInfo::exists(path), r.kept);
        EXPECT_EQ(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Dll_file")).isEmpty(), !r.kept);
        EXPECT_EQ(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Dll")), QLatin1String(r.latest));
        EXPECT_EQ(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Type")).toInt(), get_master_type(mouse));
    }
}

TEST_F(update_books, firmware_keys_carry_the_ids_of_the_type_in_lower_case_hex)
{
    EXPECT_EQ(update_books_c::package_prefix(mouse, QStringLiteral("Firmware")), QStringLiteral("Firmware_3a17_1001"));
    EXPECT_EQ(update_books_c::package_prefix(mouse, QStringLiteral("firmware")), QStringLiteral("firmware"));
    books.record_latest_version(mouse, QStringLiteral("Firmware"), read_version(QStringLiteral("3.1")));
    EXPECT_EQ(ini(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Firmware_3a17_1001")), QStringLiteral("3.1"));
}

TEST_F(update_books, a_stored_package_counts_only_at_the_latest_version)
{
    const QString path = keep_package(QStringLiteral("mouse.7z"), QStringLiteral("1.5.0"));
    update_info record;
    record.product = mouse;
    record.kind = QStringLiteral("Dll");
    record.current_version = read_version(QStringLiteral("1.0.0"));
    record.latest_version = read_version(QStringLiteral("1.5.0"));
    EXPECT_TRUE(books.is_package_downloaded(&record));

    // Older than what is installed: not this package, but nothing is deleted.
    record.current_version = read_version(QStringLiteral("1.6.0"));
    EXPECT_FALSE(books.is_package_downloaded(&record));
    EXPECT_TRUE(QFileInfo::exists(path));

    // Another latest version: the stale file goes.
    record.current_version = read_version(QStringLiteral("1.0.0"));
    record.latest_version = read_version(QStringLiteral("1.5.0.0"));
    EXPECT_FALSE(books.is_package_downloaded(&record));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(update_books, names_from_the_file_never_reach_outside_the_update_folder)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim.7z"));
    ASSERT_TRUE(rig::write_file(victim, "keep me"));
    QFile::link(victim, update_dir() + QStringLiteral("link.7z"));
    for (const QString &name :
         {QStringLiteral("../victim.7z"), victim, QStringLiteral("link.7z"), QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        settings_file file(update_dir(), QStringLiteral("Update.ini"));
        file.set_value(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Dll_file_version"), QStringLiteral("1.5.0"));
        file.set_value(QStringLiteral("ORVEX_SIM_MOUSE"), QStringLiteral("Dll_file"), name);
        file.sync();
        update_info record;
        record.product = mouse;
        record.kind = QStringLiteral("Dll");
        record.latest_version = read_version(QStringLiteral("1.6.0"));
        EXPECT_FALSE(books.is_package_downloaded(&record));
        books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.6.0")));
        EXPECT_TRUE(QFileInfo::exists(victim));
    }
    EXPECT_TRUE(books.package_path(QStringLiteral("../victim.7z")).isEmpty());
    EXPECT_TRUE(books.package_path(QStringLiteral("a/b.7z")).isEmpty());
    EXPECT_EQ(books.package_path(QStringLiteral("b.7z")), update_dir() + QStringLiteral("b.7z"));
}

TEST_F(update_books, readiness_needs_every_outdated_package_and_at_least_one)
{
    EXPECT_FALSE(books.check_packages());
    // Already installed versions only: nothing to wait for, and nothing to install either.
    books.record_latest_version(suite, QStringLiteral("Dll"), read_version(get_dll_version(suite)));
    books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.0.0")));
    EXPECT_TRUE(books.all_packages_downloaded());
    EXPECT_FALSE(books.check_packages());

    books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.5.0")));
    EXPECT_FALSE(books.all_packages_downloaded());
    EXPECT_FALSE(books.check_packages());
    keep_package(QStringLiteral("mouse.7z"), QStringLiteral("1.5.0"));
    EXPECT_TRUE(books.all_packages_downloaded());
    EXPECT_TRUE(books.check_packages());
}

TEST_F(update_books, a_start_with_an_update_waiting_tells_the_user_it_is_ready_to_install)
{
    books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.5.0")));
    keep_package(QStringLiteral("mouse.7z"), QStringLiteral("1.5.0"));
    ASSERT_TRUE(books.check_packages());
    kernel->release();
    kernel = new orvex_kernel_c(&window);
    kernel->init();

    ASSERT_FALSE(kernel->has_main_window());
    notify_update_fm *notice = kernel->update_notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->is_offer()) << "the download is done: the notice offers the install";
    EXPECT_EQ(service<notification_center_i>()->unread_count(), 1u);
}

TEST_F(update_books, all_packages_of_a_type_commit_its_record_and_json_versions)
{
    const installed_versions installed({{QStringLiteral("Devices/ORVEX_SAMPLE"), QStringLiteral("1.0.0")},
                                        {QStringLiteral("Firmware/ORVEX_SAMPLE"), QStringLiteral("4.0")},
                                        {QStringLiteral("Images/ORVEX_SAMPLE"), QStringLiteral("1.0")}});
    auto record = std::make_shared<update_info>();
    record->product = mouse;
    record->kind = QStringLiteral("Dll");
    record->record_version = read_version(QStringLiteral("7.0"));
    record->json_version = QStringLiteral("12");
    const update_map result{{mouse, {record}}};
    books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.5.0")));
    books.record_latest_version(mouse, QStringLiteral("Images"), read_version(QStringLiteral("2.0")));
    const QString path = update_dir() + QStringLiteral("mouse.7z");
    rig::write_file(path, "package");
    books.record_downloaded_package(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.5.0")), path, result);
    // The image set is still missing.
    const settings_file autoupdate(update_dir(), QStringLiteral("Autoupdate.ini"));
    EXPECT_FALSE(autoupdate.contains(QStringLiteral("ORVEX_SIM_MOUSE_301"), QStringLiteral("Version")));

    const QString images = update_dir() + QStringLiteral("images.7z");
    rig::write_file(images, "package");
    books.record_downloaded_package(mouse, QStringLiteral("Images"), read_version(QStringLiteral("2.0")), images,
                                    result);
    EXPECT_EQ(books.autoupdate_json_version(mouse), QStringLiteral("12"));
    EXPECT_EQ(settings_file(update_dir(), QStringLiteral("Autoupdate.ini"))
                  .value(QStringLiteral("ORVEX_SIM_MOUSE_301"), QStringLiteral("Version"))
                  .toString(),
              QStringLiteral("7.0"));
}

TEST_F(update_books, the_suite_reports_its_module_version_until_a_json_version_is_kept)
{
    EXPECT_EQ(books.autoupdate_json_version(suite), get_dll_version(suite));
    books.set_autoupdate_json_version(suite, QStringLiteral("31"));
    EXPECT_EQ(books.autoupdate_json_version(suite), QStringLiteral("31"));
    // Not installed: no folders of its own.
    EXPECT_EQ(books.autoupdate_json_version(304), QStringLiteral("0"));
    EXPECT_EQ(books.autoupdate_version(304), QVersionNumber({0, 0, 0, 0}));
}

TEST_F(update_books, a_reset_leaves_the_two_files_empty_and_test_ini)
{
    books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.5.0")));
    books.set_autoupdate_version(mouse, read_version(QStringLiteral("1.5.0")));
    for (const char *name : {"test.ini", "offline.ini", "partial.7z", "sub/deeper/file"})
        rig::write_file(update_dir() + QLatin1String(name), "x");
    books.reset_update_folder();
    QStringList left = QDir(update_dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("Autoupdate.ini"), QStringLiteral("Update.ini"),
                                 QStringLiteral("test.ini")}));
    EXPECT_TRUE(settings_file(update_dir(), QStringLiteral("Update.ini")).groups().isEmpty());
    EXPECT_TRUE(settings_file(update_dir(), QStringLiteral("Autoupdate.ini")).groups().isEmpty());
}

TEST_F(update_books, a_reset_keeps_the_server_environment_named_in_other_case)
{
    ASSERT_TRUE(rig::write_file(update_dir() + QStringLiteral("TEST.INI"), "section=Staging\n"));
    books.reset_update_folder();
    EXPECT_EQ(rig::read_file(update_dir() + QStringLiteral("TEST.INI")), QByteArray("section=Staging\n"));
    EXPECT_FALSE(QFile::exists(update_dir() + QStringLiteral("test.ini")));
    QFile::remove(update_dir() + QStringLiteral("TEST.INI"));
}

TEST_F(update_books, a_large_stale_group_is_pruned_whole_and_known_ones_are_kept)
{
    books.record_latest_version(mouse, QStringLiteral("Dll"), read_version(QStringLiteral("1.5.0")));
    {
        settings_file file(update_dir(), QStringLiteral("Update.ini"));
        file.set_value(QStringLiteral("Gone_4000"), QStringLiteral("Type"), 4000);
        for (int i = 0; i < 16000; ++i)
            file.set_value(QStringLiteral("Gone_4000"), QStringLiteral("Key%1").arg(i), i);
        ASSERT_TRUE(file.sync());
    }
    const QStringList before = settings_file(update_dir(), QStringLiteral("Update.ini")).groups();
    ASSERT_TRUE(before.contains(QStringLiteral("Gone_4000")));
    update_map result;
    books.prune_removed_modules(result);
    QStringList after = before;
    after.removeAll(QStringLiteral("Gone_4000"));
    EXPECT_EQ(settings_file(update_dir(), QStringLiteral("Update.ini")).groups(), after);
}

TEST_F(update_books, versions_are_never_shortened)
{
    EXPECT_TRUE(version_less(read_version(QStringLiteral("1.2")), read_version(QStringLiteral("1.2.0"))));
    EXPECT_TRUE(version_less(read_version(QStringLiteral("1.9.2")), read_version(QStringLiteral("1.10.0"))));
    EXPECT_TRUE(version_less(read_version(QStringLiteral("beta")), read_version(QStringLiteral("0"))));
    EXPECT_FALSE(version_equal(read_version(QStringLiteral("2.0")), read_version(QStringLiteral("2.0.0"))));
}

}
