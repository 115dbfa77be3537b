// Installing downloaded packages: the suite's road prepares "Install/" and starts the updater
// program from it; refused packages and a disk too small leave the installation as it was; the
// device-data road copies into the application folder while the program runs.
#include "kernel/kernel_fixture.h"
#include "platform/storage.h"
#include "rig/message_recorder.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_file.h"
#include "update/archive_guard.h"
#include "update/auto_updater.h"
#include "update/update_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStorageInfo>

using namespace update_test;

namespace {

/// One member of a tar archive, written by hand so that a test can name what no archive program
/// would store: parent steps, absolute paths, links that leave.
QByteArray tar_member(const QByteArray &name, const QByteArray &content, char type = '0', const QByteArray &link = {})
{
    QByteArray header(512, '\0');
    const auto put = [&](int at, const QByteArray &value) {
        std::copy(value.cbegin(), value.cend(), header.begin() + at);
    };
    const qsizetype size = type == '0' ? content.size() : 0;
    put(0, name);
    put(100, "0000755");
    put(108, "0000000");
    put(116, "0000000");
    put(124, QByteArray::number(size, 8).rightJustified(11, '0'));
    put(136, "00000000000");
    header[156] = type;
    put(157, link);
    put(257, "ustar");
    put(263, "00");
    std::fill(header.begin() + 148, header.begin() + 156, ' ');
    unsigned sum = 0;
    for (char c : std::as_const(header))
        sum += static_cast<unsigned char>(c);
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0'));
    header[154] = '\0';
    QByteArray body = content.left(size);
    body.append(QByteArray((512 - body.size() % 512) % 512, '\0'));
    return header + body;
}

const QByteArray old_program = "old program\n";
const QByteArray new_program = "new program\n";
const QByteArray updater_script = "#!/bin/sh\npwd > \"$0.started\"\necho %1 >> \"$0.started\"\n";

/// A processor's owner that counts what it hears.
struct counting_owner : update_processor_c::owner_i {
    void on_device_data_updated() override { ++updated; }
    void on_preparation_failed() override { ++failed; }
    int updated = 0;
    int failed = 0;
};

class update_processor : public kernel_fixture {
protected:
    void SetUp() override
    {
        kernel_fixture::SetUp();
        QDir(update_dir()).removeRecursively();
        clear_install_folders();
        QFile::remove(hand_over());
        updater = dynamic_cast<auto_updater_c *>(kernel->auto_updater());
        ASSERT_NE(updater, nullptr);
        updater->add_listener(&listener);
        // An installation of the test's own, with an updater program that notes where it ran.
        app = application.path() + u'/';
        rig::write_file(app + QStringLiteral("Kelvane Orvex II"), old_program);
        rig::write_file(app + QStringLiteral("Depotra.so"), "resources");
        rig::write_file(app + QStringLiteral("Data/DeviceJson/devices.json"), "old devices");
        write_updater(app, "installed");
        override_application_dir(app);
    }
    void TearDown() override
    {
        if (updater)
            updater->remove_listener(&listener);
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(widget))
                delete widget;
        kernel_fixture::TearDown();
    }

    static void write_updater(const QString &folder, const char *mark)
    {
        const QString path = folder + QStringLiteral("Kelvane Orvex II Updater");
        rig::write_file(path, QString::fromLatin1(updater_script).arg(QLatin1String(mark)).toUtf8());
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    }
    /// In whatever case its name is written.
    static QString hand_over() { return find_file(setting_dir(), QStringLiteral("UpdateInstall.ini")); }
    static QString install() { return data_dir() + QStringLiteral("Install/"); }
    static QString started() { return install() + QStringLiteral("Kelvane Orvex II Updater.started"); }

    /// A device-data package with a new devices.json, recorded.
    void record_device_data()
    {
        const QString archive = make_package(packages.path(), QStringLiteral("DeviceJson_9.7z"),
                                             {{QStringLiteral("Data/DeviceJson/devices.json"), "new devices"}});
        ASSERT_FALSE(archive.isEmpty());
        record(QStringLiteral("DEVICE_JSON"), 2, QStringLiteral("Dll"), QStringLiteral("DeviceJson_9.7z"),
               rig::read_file(archive));
    }

    /// A package in the Update folder, recorded as the books do.
    void record(const QString &group, u16 type, const QString &kind, const QString &name, const QByteArray &bytes)
    {
        ASSERT_TRUE(rig::write_file(update_dir() + name, bytes));
        settings_file books(update_dir(), QStringLiteral("Update.ini"));
        books.set_value(group, kind + QStringLiteral("_file_version"), QStringLiteral("9.0.0"));
        books.set_value(group, kind + QStringLiteral("_file"), name);
        books.set_value(group, QStringLiteral("Type"), type);
        books.sync();
    }
    void record_suite(const QMap<QString, QByteArray> &files)
    {
        const QString archive = make_package(packages.path(), QStringLiteral("Suite_9.0.0.7z"), files,
                                             {QStringLiteral("Kelvane Orvex II Updater")});
        ASSERT_FALSE(archive.isEmpty());
        record(QStringLiteral("ORVEX_II"), suite, QStringLiteral("Dll"), QStringLiteral("Suite_9.0.0.7z"),
               rig::read_file(archive));
    }
    QStringList package_keys() const
    {
        const settings_file books(update_dir(), QStringLiteral("Update.ini"));
        QStringList keys;
        for (const QString &group : books.groups())
            for (const QString &key : books.keys(group))
                if (key.contains(QLatin1String("_file"), Qt::CaseInsensitive))
                    keys.append(key);
        return keys;
    }
    QString log() const { return rig::log_text(data_dir() + QStringLiteral("Log/Auto_Update")); }
    bool preparation_done() const
    {
        return rig::wait_until([&] { return !updater->processor() || !updater->processor()->busy(); });
    }

    auto_updater_c *updater = nullptr;
    recording_listener listener;
    QTemporaryDir application;
    QTemporaryDir packages;
    QString app;
};

TEST_F(update_processor, the_suite_is_prepared_in_install_and_handed_to_the_updater)
{
    struct row {
        const char *name;
        bool packaged_updater;
        const char *ran; ///< whose updater program started
    };
    const QList<row> rows = {{"the installed updater is copied", false, "installed"},
                             {"the package brings its own, which keeps its mode", true, "packaged"}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        QDir(install()).removeRecursively();
        QMap<QString, QByteArray> files{{QStringLiteral("Kelvane Orvex II"), new_program},
                                        {QStringLiteral("Data/Devices/ORVEX_II/version.ini"), "version=9.0.0\n"}};
        if (r.packaged_updater) {
            write_updater(packages.path() + QStringLiteral("/own/"), "packaged");
            files.insert(QStringLiteral("Kelvane Orvex II Updater"),
                         rig::read_file(packages.path() + QStringLiteral("/own/Kelvane Orvex II Updater")));
        }
        record_suite(files);
        auto_updater_i *client = updater;
        ASSERT_TRUE(client->start_update()) << log().toStdString();
        // One preparation at a time.
        EXPECT_FALSE(client->start_update());
        ASSERT_TRUE(rig::wait_until([&] { return rig::read_file(started()).count('\n') == 2; })) << log().toStdString();
        ASSERT_TRUE(preparation_done());

        const QStringList ran = QString::fromUtf8(rig::read_file(started())).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(ran.size(), 2);
        EXPECT_EQ(QDir(ran.first()).canonicalPath(), QDir(install()).canonicalPath());
        EXPECT_EQ(ran.last(), QLatin1String(r.ran));
        EXPECT_EQ(rig::read_file(install() + QStringLiteral("Kelvane Orvex II")), new_program);
        EXPECT_EQ(rig::read_file(install() + QStringLiteral("Data/Devices/ORVEX_II/version.ini")), "version=9.0.0\n");
        EXPECT_EQ(rig::read_file(install() + QStringLiteral("Depotra.so")), "resources");

        const settings_file handed(hand_over());
        EXPECT_EQ(handed.value({}, QStringLiteral("install_path")).toString(), app);
        EXPECT_EQ(handed.value({}, QStringLiteral("my_docunment_orvex_path")).toString(), data_dir());
        EXPECT_FALSE(QFileInfo::exists(update_dir() + QStringLiteral("Suite_9.0.0.7z")));
        EXPECT_TRUE(package_keys().isEmpty());
        EXPECT_EQ(settings_file(update_dir(), QStringLiteral("Update.ini"))
                      .value(QStringLiteral("ORVEX_II"), QStringLiteral("Type"))
                      .toInt(),
                  suite);
        // The installation itself is the updater's to replace.
        EXPECT_EQ(rig::read_file(app + QStringLiteral("Kelvane Orvex II")), old_program);
        EXPECT_TRUE(listener.finished.isEmpty());
    }
}

TEST_F(update_processor, refused_packages_leave_the_installation_as_it_was)
{
    const QString outside = packages.path() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    const QByteArray end(1024, '\0');
    const QByteArray ok = tar_member("Kelvane Orvex II", new_program);
    struct row {
        const char *name;
        QByteArray archive;
    };
    const QList<row> rows = {
        {"a parent step", ok + tar_member("../../../escaped", "x") + end},
        {"an absolute path", ok + tar_member((outside + QStringLiteral("/absolute")).toUtf8(), "x") + end},
        {"a link that leaves", ok + tar_member("Data", {}, '2', "../../../outside") + end},
        {"a member through a link",
         ok + tar_member("Data", {}, '2', outside.toUtf8()) + tar_member("Data/pwn", "x") + end},
        {"not an archive", QByteArray("plain text, not an archive")},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        record(QStringLiteral("ORVEX_II"), suite, QStringLiteral("Dll"), QStringLiteral("Suite_9.0.0.tar"), r.archive);
        // A hand-over left from before, named in other case, is the one written and then removed.
        ASSERT_TRUE(rig::write_file(setting_dir() + QStringLiteral("updateinstall.INI"), "install_path=/old\n"));
        const qsizetype before = listener.finished.size();
        ASSERT_TRUE(static_cast<auto_updater_i *>(updater)->start_update());
        ASSERT_TRUE(rig::wait_until([&] { return listener.finished.size() > before; })) << log().toStdString();
        EXPECT_FALSE(listener.finished.last());
        ASSERT_TRUE(preparation_done());

        EXPECT_FALSE(QFileInfo::exists(started()));
        EXPECT_FALSE(QFileInfo::exists(install()));
        EXPECT_FALSE(QFileInfo::exists(hand_over()));
        EXPECT_TRUE(QDir(outside).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(data_dir() + QStringLiteral("escaped")));
        EXPECT_EQ(rig::read_file(app + QStringLiteral("Kelvane Orvex II")), old_program);
        // The package stays for a later try.
        EXPECT_TRUE(QFileInfo::exists(update_dir() + QStringLiteral("Suite_9.0.0.tar")));
        EXPECT_EQ(package_keys().size(), 2);
    }
}

TEST_F(update_processor, a_disk_too_small_shows_the_warning_and_changes_nothing)
{
    record_suite({{QStringLiteral("Kelvane Orvex II"), new_program}});
    // A sparse package larger than the whole of the data folder's volume, so that no space that
    // others free meanwhile makes it fit.
    ASSERT_GT(platform::available_bytes(data_dir().toStdString()), 0);
    const qint64 volume = QStorageInfo(data_dir()).bytesTotal();
    ASSERT_GT(volume, 0);
    QFile package(update_dir() + QStringLiteral("Suite_9.0.0.7z"));
    ASSERT_TRUE(package.open(QIODevice::ReadWrite));
    ASSERT_TRUE(package.resize(volume + 2000000));
    package.close();
    QDir().mkpath(install());
    rig::write_file(install() + QStringLiteral("residue"), "from before");

    EXPECT_FALSE(static_cast<auto_updater_i *>(updater)->start_update());
    EXPECT_TRUE(log().contains(QLatin1String("Storage space is not enough, need ")));
    QMessageBox *box = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<QMessageBox *>(widget); found && found->isVisible())
            box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QLatin1String("Warning"));
    EXPECT_EQ(box->text(), get_translated_text(130));
    EXPECT_FALSE(box->text().isEmpty());
    // Nothing was deleted, written or started.
    EXPECT_EQ(rig::read_file(install() + QStringLiteral("residue")), "from before");
    EXPECT_FALSE(QFileInfo::exists(hand_over()));
    EXPECT_EQ(package_keys().size(), 2);
    EXPECT_TRUE(listener.finished.isEmpty());
}

TEST_F(update_processor, the_device_data_are_copied_into_the_running_installation)
{
    ASSERT_NO_FATAL_FAILURE(record_device_data());
    // A staging folder left behind is not copied along.
    rig::write_file(data_dir() + QStringLiteral("InstallDeviceJson/stale.json"), "stale");

    counting_owner told;
    update_processor_c processor(&told, updater->books());
    ASSERT_TRUE(processor.prepare_device_data());
    ASSERT_TRUE(rig::wait_until([&] { return told.updated + told.failed > 0; })) << log().toStdString();
    EXPECT_EQ(told.updated, 1);
    EXPECT_FALSE(processor.busy());
    EXPECT_EQ(rig::read_file(app + QStringLiteral("Data/DeviceJson/devices.json")), "new devices");
    EXPECT_FALSE(QFileInfo::exists(app + QStringLiteral("stale.json")));
    EXPECT_FALSE(QFileInfo::exists(data_dir() + QStringLiteral("InstallDeviceJson")));
    EXPECT_FALSE(QFileInfo::exists(update_dir() + QStringLiteral("DeviceJson_9.7z")));
    EXPECT_TRUE(package_keys().isEmpty());

    // Without a recorded package the run fails, and the owner hears of it.
    ASSERT_TRUE(processor.prepare_device_data());
    ASSERT_TRUE(rig::wait_until([&] { return told.failed > 0; }));
    EXPECT_EQ(told.updated, 1);
}

TEST_F(update_processor, a_file_the_package_stores_read_only_is_replaced_by_the_next_device_data)
{
    const QString member = QStringLiteral("Data/DeviceJson/devices.json");
    const QString installed = app + member;
    counting_owner told;
    update_processor_c processor(&told, updater->books());
    const auto install = [&](const QByteArray &content) {
        const QString name = QStringLiteral("DeviceJson_%1.7z").arg(QString::fromLatin1(content));
        const QString archive = make_package(packages.path(), name, {{member, content}}, {}, {member});
        ASSERT_FALSE(archive.isEmpty());
        record(QStringLiteral("DEVICE_JSON"), 2, QStringLiteral("Dll"), name, rig::read_file(archive));
        const int before = told.updated + told.failed;
        ASSERT_TRUE(processor.prepare_device_data());
        ASSERT_TRUE(rig::wait_until([&] { return told.updated + told.failed > before; })) << log().toStdString();
    };
    for (const QByteArray content : {QByteArray("first"), QByteArray("second")}) {
        SCOPED_TRACE(content.toStdString());
        ASSERT_NO_FATAL_FAILURE(install(content));
        EXPECT_EQ(told.failed, 0) << log().toStdString();
        EXPECT_EQ(rig::read_file(installed), content);
        EXPECT_TRUE(QFile::permissions(installed).testFlag(QFile::WriteOwner));
    }
    EXPECT_EQ(told.updated, 2);

    // A file that its user made read-only stays.
    ASSERT_TRUE(QFile::setPermissions(installed, QFile::ReadOwner));
    ASSERT_NO_FATAL_FAILURE(install("third"));
    EXPECT_EQ(told.failed, 1);
    EXPECT_EQ(rig::read_file(installed), "second");
}

TEST_F(update_processor, a_missing_device_data_package_or_book_is_logged_by_its_path)
{
    ASSERT_NO_FATAL_FAILURE(record_device_data());
    const QString package = update_dir() + QStringLiteral("DeviceJson_9.7z");
    ASSERT_TRUE(QFile::remove(package));
    counting_owner told;
    update_processor_c processor(&told, updater->books());
    ASSERT_TRUE(processor.prepare_device_data());
    ASSERT_TRUE(rig::wait_until([&] { return told.failed == 1; }));
    EXPECT_TRUE(
        log().contains(QStringLiteral(" auto update: update device json failed, %1 is not exist!\r\n").arg(package)))
        << log().toStdString();

    // A missing Update.ini is named alone.
    const QString books = updater->books().update_ini_path();
    ASSERT_TRUE(QFile::remove(books));
    ASSERT_TRUE(processor.prepare_device_data());
    ASSERT_TRUE(rig::wait_until([&] { return told.failed == 2; }));
    EXPECT_TRUE(log().contains(QRegularExpression(QStringLiteral("\\d ") + QRegularExpression::escape(books) +
                                                  QStringLiteral(" not exist\r\n"))))
        << log().toStdString();
    EXPECT_EQ(told.updated, 0);
}

TEST_F(update_processor, a_failed_device_data_copy_keeps_the_package_and_is_told_as_a_failure)
{
    ASSERT_NO_FATAL_FAILURE(record_device_data());
    // A folder where the file goes: nothing can be renamed over it.
    const QString blocked = app + QStringLiteral("Data/DeviceJson/devices.json");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));

    counting_owner told;
    update_processor_c processor(&told, updater->books());
    ASSERT_TRUE(processor.prepare_device_data());
    ASSERT_TRUE(rig::wait_until([&] { return told.updated + told.failed > 0; })) << log().toStdString();
    EXPECT_EQ(told.failed, 1);
    EXPECT_EQ(told.updated, 0);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(QFileInfo::exists(update_dir() + QStringLiteral("DeviceJson_9.7z")));
    EXPECT_EQ(package_keys().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(data_dir() + QStringLiteral("InstallDeviceJson")));
}

TEST_F(update_processor, the_client_tells_the_cards_and_frees_the_processor_after_the_device_data)
{
    ASSERT_FALSE(updater->start_update()); // nothing recorded: a processor, no preparation
    ASSERT_NE(updater->processor(), nullptr);
    auto *center = service<notification_center_i>();
    ASSERT_NE(center, nullptr);
    const u32 notes = center->unread_count();
    rig::message_recorder messages({MSG_AUTO_UPDATE_RESULT});
    updater->on_device_data_updated();
    EXPECT_EQ(listener.updates, 1);
    // Only now is the ready update told.
    EXPECT_TRUE(rig::wait_until([&] { return messages.count(MSG_AUTO_UPDATE_RESULT) == 1; }));
    EXPECT_EQ(center->unread_count(), notes + 1);
    EXPECT_FALSE(updater->device_data_mode());
    ASSERT_TRUE(rig::wait_until([&] { return updater->processor() == nullptr; }));
}

TEST_F(update_processor, one_preparation_at_a_time_and_none_under_the_running_updater)
{
    record_suite({{QStringLiteral("Kelvane Orvex II"), new_program}});
    ASSERT_TRUE(static_cast<auto_updater_i *>(updater)->start_update());
    update_processor_c *processor = updater->processor();
    ASSERT_NE(processor, nullptr);
    // The first preparation runs until its end reaches the event loop: a second one is refused.
    EXPECT_FALSE(processor->prepare_update());
    EXPECT_FALSE(processor->prepare_device_data());
    ASSERT_TRUE(rig::wait_until([&] { return QFileInfo::exists(started()); })) << log().toStdString();
    ASSERT_TRUE(preparation_done());

    // The updater program now runs from "Install/": nothing clears the folder under it.
    const QString running = install() + update_processor_c::updater_name();
    ASSERT_TRUE(QFile::remove(running));
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), running));
    QProcess program;
    program.start(running, {QStringLiteral("60")});
    ASSERT_TRUE(program.waitForStarted());
    record_suite({{QStringLiteral("Kelvane Orvex II"), new_program}});
    EXPECT_FALSE(processor->prepare_update());
    EXPECT_FALSE(processor->prepare_device_data());
    EXPECT_TRUE(QFileInfo::exists(started()));
    EXPECT_EQ(package_keys().size(), 2);
    program.kill();
    program.waitForFinished();

    ASSERT_TRUE(processor->prepare_update());
    ASSERT_TRUE(preparation_done());
}

TEST_F(update_processor, a_preparation_started_after_the_device_data_keeps_its_processor)
{
    ASSERT_FALSE(updater->start_update()); // nothing recorded: a processor, no preparation
    updater->on_device_data_updated();
    // Before the processor is freed, a device-data run starts; with nothing recorded it fails,
    // and the cards hear of it.
    ASSERT_TRUE(updater->processor()->prepare_device_data());
    ASSERT_TRUE(rig::wait_until([&] { return !listener.finished.isEmpty(); })) << log().toStdString();
    EXPECT_FALSE(listener.finished.last());
    EXPECT_NE(updater->processor(), nullptr);
}

TEST_F(update_processor, a_client_without_a_content_server_logs_no_network_error)
{
    const qsizetype before = log().size();
    {
        const auto_updater_c client(nullptr);
    }
    const QString written = log().mid(before);
    EXPECT_TRUE(written.contains(QLatin1String("Auto updater init"))) << written.toStdString();
    EXPECT_FALSE(written.contains(QLatin1String("Network error."))) << written.toStdString();
}

TEST(archive_guard, members_that_stay_inside_pass)
{
    QTemporaryDir target;
    const QString folder = target.path() + u'/';
    const QString listing = QStringLiteral("Path = package.tar\nType = tar\n\n----------\n"
                                           "Path = Data/a.json\nAttributes = A -rw-r--r--\n\n"
                                           "Path = Data/latest\nAttributes = A lrwxrwxrwx\n\n"
                                           "Path = Data/link\nSymbolic Link = a.json\nHard Link = \n\n");
    const QList<archive_member> members = parse_archive_listing(listing);
    ASSERT_EQ(members.size(), 3);
    EXPECT_FALSE(members.at(0).link);
    EXPECT_TRUE(members.at(1).link);
    EXPECT_EQ(members.at(2).link_target, QLatin1String("a.json"));
    EXPECT_TRUE(unsafe_member(members, folder).isEmpty());

    struct row {
        const char *name;
        archive_member member;
    };
    const QList<row> refused = {
        {"a Windows drive", {QStringLiteral("C:\\Windows\\x.dll"), false, {}, {}}},
        {"a backslash parent step", {QStringLiteral("Data\\..\\..\\x"), false, {}, {}}},
        {"under a link of the archive", {QStringLiteral("Data/latest/x"), false, {}, {}}},
        {"a link to a parent", {QStringLiteral("Data/up"), true, QStringLiteral("../../x"), {}}},
        {"a hard link outside", {QStringLiteral("Data/h"), false, {}, QStringLiteral("/etc/passwd")}},
    };
    for (const row &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(unsafe_member(members + QList<archive_member>{r.member}, folder).isEmpty());
    }

    // Chains of links, each inside by its text, judged by where they lead.
    const archive_member here{QStringLiteral("Data/here"), true, QStringLiteral(".."), {}};
    const QList<QList<archive_member>> chains = {
        {here, {QStringLiteral("up"), true, QStringLiteral("Data/here/.."), {}}},
        {here, {QStringLiteral("Data/deeper"), true, QStringLiteral("here/../.."), {}}},
        {here, {QStringLiteral("h"), false, {}, QStringLiteral("Data/here/../x")}},
        {{QStringLiteral("a"), true, QStringLiteral("b"), {}}, {QStringLiteral("b"), true, QStringLiteral("a"), {}}},
    };
    for (const QList<archive_member> &chain : chains) {
        SCOPED_TRACE(chain.last().path.toStdString());
        EXPECT_FALSE(unsafe_member(chain, folder).isEmpty());
    }
    EXPECT_TRUE(unsafe_member({here, {QStringLiteral("Data/b"), true, QStringLiteral("here/Data/a.json"), {}}}, folder)
                    .isEmpty())
        << "a chain that stays inside passes";

    // After an extraction, by what the links on the disk resolve to.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Data")));
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), folder + QStringLiteral("Data/here")));
    EXPECT_TRUE(link_leaving(folder).isEmpty());
    ASSERT_TRUE(QFile::link(QStringLiteral("Data/here/.."), folder + QStringLiteral("up")));
    EXPECT_EQ(link_leaving(folder), folder + QStringLiteral("up"));
}

}
