// The library file: its bytes as an independent writer lays them out, the default library, saves
// that replace the file, and files that can't be read.
#include "macros/library/macro.h"
#include "macros/library/macro_library_file.h"
#include "macros/library/macro_stream.h"
#include "rig/files.h"
#include "shared/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Lays out data-stream bytes by hand, without QDataStream.
struct laid_bytes {
    QByteArray bytes;

    laid_bytes &u32(quint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        bytes.append(b, 4);
        return *this;
    }
    laid_bytes &magic(const char *text = "ZORVIK01")
    {
        bytes.append(text, 8);
        return *this;
    }
    laid_bytes &string(const QString &text)
    {
        u32(quint32(text.size() * 2));
        for (QChar c : text) {
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xFF));
        }
        return *this;
    }
    laid_bytes &array(const QByteArray &data)
    {
        u32(quint32(data.size()));
        bytes.append(data);
        return *this;
    }
};

// A record's bytes as a device module or an old file would hold them.
QByteArray record_bytes(const char *name, u16 trigger, QList<std::array<u8, 2>> keys, int size = macro_record::size)
{
    QByteArray r(size, '\0');
    r[0] = 1;
    r[1] = char(trigger);
    r[3] = 1;
    std::memcpy(r.data() + 5, name, std::strlen(name));
    r[85] = char(keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        r[87 + 8 * i] = char(keys[i][0]);
        r[88 + 8 * i] = char(keys[i][1]);
        r[91 + 8 * i] = 30; // delay 30 ms, little-endian
    }
    return r;
}

macro_c macro_of(const macro_group &group, int i)
{
    return macro_c(group.name, group.macros.at(i));
}

class macro_library_file : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_log().open(home.path() + u'/', QStringLiteral("Macro"));
        folder = home.path() + QStringLiteral("/Macro/");
    }

    QString library_path() const { return folder + QStringLiteral("macro_list.dat"); }
    QString log() const { return rig::log_text(home.path() + QStringLiteral("/Log/Macro")); }
    QStringList kept_copies() const
    {
        return QDir(folder).entryList({QStringLiteral("macro_list.dat.*.bak")}, QDir::Files);
    }

    QTemporaryDir home;
    QString folder;
};

} // namespace

TEST_F(macro_library_file, a_library_laid_out_by_hand_loads)
{
    const QString game = QStringLiteral("Jeu vid\u00e9o \u30b2\u30fc\u30e0");
    QByteArray long_array = record_bytes("Long", MACRO_ON_HOLD, {{0x04, 1}}, 20000);
    long_array[macro_record::size] = 'x';
    laid_bytes file;
    file.magic().u32(4);
    file.string(game).u32(2);
    file.array(record_bytes("Reload", MACRO_ON_PRESS, {{0x15, 1}, {0x15, 2}}));
    file.array(long_array);
    file.string(QString()).u32(0);
    file.string(game).u32(2).array(record_bytes("Short", MACRO_TOGGLE, {}, 90).left(90));
    file.array(QByteArray::fromHex("010200")); // version, trigger mode: no repeat count
    file.string(QStringLiteral("Empty")).u32(0);
    ASSERT_TRUE(rig::write_file(library_path(), file.bytes));

    macro_library_file_c library(folder);
    const macro_group_list groups = library.load();
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].name, game);
    EXPECT_EQ(groups[1].name, QString()) << "an empty name is accepted";
    EXPECT_EQ(groups[2].name, game) << "a repeated name is accepted";
    EXPECT_TRUE(groups[3].macros.isEmpty());

    macro_c reload = macro_of(groups[0], 0);
    EXPECT_EQ(reload.name(), QStringLiteral("Reload"));
    EXPECT_EQ(reload.entry_count(), 2);
    EXPECT_EQ(reload.entry_kind(1), MACRO_ENTRY_RELEASE);
    EXPECT_EQ(reload.entry_delay(1), 30u);
    macro_c long_one = macro_of(groups[0], 1);
    EXPECT_EQ(long_one.trigger_mode(), MACRO_ON_HOLD);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(long_one.record().bytes.data()), macro_record::size),
              long_array.left(macro_record::size));
    // A short array fills the start of a blank record: the rest keeps its version and repeat count.
    macro_c short_one = macro_of(groups[2], 0);
    EXPECT_EQ(short_one.name(), QStringLiteral("Short"));
    EXPECT_EQ(short_one.trigger_mode(), MACRO_TOGGLE);
    EXPECT_EQ(short_one.entry_count(), 0);
    macro_c head_only = macro_of(groups[2], 1);
    EXPECT_EQ(head_only.trigger_mode(), MACRO_TOGGLE);
    EXPECT_EQ(head_only.repeat_count(), 1) << "the blank record's";
    EXPECT_EQ(head_only.record(), [] {
        macro_record r = macro_record::blank();
        r.bytes[macro_record::off_trigger_mode] = MACRO_TOGGLE;
        return r;
    }());
    EXPECT_TRUE(log().contains(QStringLiteral("Load macro dat success.")));
    EXPECT_TRUE(kept_copies().isEmpty());

    // What a load and a save of the same library give is the library's own bytes.
    EXPECT_EQ(library.digest(), macro_library_digest(groups));
    const QByteArray written = write_macro_file(groups);
    ASSERT_TRUE(rig::write_file(folder + QStringLiteral("again.dat"), written));
    const macro_file_contents again = read_macro_file(folder + QStringLiteral("again.dat"));
    ASSERT_EQ(again.status, macro_file_status::loaded);
    EXPECT_EQ(write_macro_file(again.groups), written);
    // 12 bytes, 8 and two a UTF-16 unit for each group, 16475 for each macro.
    EXPECT_EQ(written.size(), 12 + 2 * (8 + 2 * game.size()) + 8 + (8 + 2 * 5) + 4 * 16475);
}

TEST_F(macro_library_file, the_first_start_copies_a_writable_default_library_and_loads_it)
{
    macro_library_file_c library(folder);
    const macro_group_list groups = library.load();
    ASSERT_TRUE(QFile::exists(library_path()));
    EXPECT_TRUE(QFileInfo(library_path()).permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(rig::read_file(library_path()), rig::read_file(QString::fromLatin1(DEFAULT_MACRO_LIBRARY)));

    // The library made at build time from resources/default_macros.txt.
    QStringList names;
    for (const macro_group &group : groups)
        names << group.name;
    EXPECT_EQ(names, (QStringList{"Shooter", "Strategy", "Role Playing", "Fighting", "Racing", "Desktop"}));
    macro_c crouch = macro_of(groups[0], 1);
    EXPECT_EQ(crouch.name(), QStringLiteral("Crouch Jump"));
    EXPECT_EQ(crouch.entry_count(), 4);
    EXPECT_EQ(crouch.entry(0), quint64(0xE0) | 1 << 8 | quint64(20) << 32);
    EXPECT_EQ(crouch.entry(3), quint64(0xE0) | 2 << 8);
    EXPECT_EQ(macro_of(groups[0], 5).trigger_mode(), MACRO_TOGGLE);
    EXPECT_EQ(macro_of(groups[2], 3).repeat_count(), 3);

    // An immediate save finds the same digest and leaves the file alone.
    ASSERT_TRUE(rig::write_file(library_path(), "marker"));
    EXPECT_TRUE(library.save(groups));
    EXPECT_EQ(rig::read_file(library_path()), QByteArray("marker"));
}

TEST_F(macro_library_file, a_library_named_in_other_case_is_the_one_loaded_and_saved)
{
    const QString own_path = folder + QStringLiteral("Macro_List.dat");
    ASSERT_TRUE(rig::write_file(own_path, write_macro_file({{QStringLiteral("Own"), {}}})));
    macro_library_file_c library(folder);
    macro_group_list groups = library.load();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].name, QStringLiteral("Own"));
    groups.append({QStringLiteral("Later"), {}});
    ASSERT_TRUE(library.save(groups));
    EXPECT_EQ(read_macro_file(own_path).groups.size(), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Macro_List.dat")});
}

TEST_F(macro_library_file, a_library_that_cannot_be_had_loads_nothing_and_no_save_puts_an_empty_one_in_its_place)
{
    const QString macro_folder = home.path() + QStringLiteral("/Macro");
    const QByteArray own = write_macro_file({{QStringLiteral("Own"), {}}});
    struct row {
        const char *name;
        std::function<bool()> prevent; // keeps the library from being read
        std::function<bool()> allow;   // lets it be written again
        QByteArray left;               // what the file holds once allowed
    };
    const row rows[] = {
        // A file where the folder should be: no default copy can be made.
        {"no folder",
         [&] { return rig::write_file(macro_folder, "not a folder"); },
         [&] { return QFile::remove(macro_folder); },
         {}},
        // The user's own library, which this user may not read.
        {"unreadable",
         [&] { return rig::write_file(library_path(), own) && QFile::setPermissions(library_path(), {}); },
         [&] { return QFile::setPermissions(library_path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner); }, own},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.prevent());
        if (!r.left.isNull() && QFile(library_path()).open(QIODevice::ReadOnly)) {
            ASSERT_TRUE(r.allow()); // an administrator reads any file
            ASSERT_TRUE(QDir(macro_folder).removeRecursively());
            continue;
        }
        macro_library_file_c library(folder);
        EXPECT_TRUE(library.load().isEmpty());
        EXPECT_TRUE(log().contains(QStringLiteral("Load macro file version failed, file : ") + library_path()));

        // Once the folder takes a file again, a save of the same empty library writes nothing;
        // a change is written.
        ASSERT_TRUE(r.allow());
        EXPECT_TRUE(library.save({}));
        EXPECT_EQ(QFile::exists(library_path()), !r.left.isNull());
        EXPECT_EQ(rig::read_file(library_path()), r.left);
        EXPECT_TRUE(library.save({{QStringLiteral("New"), {}}}));
        EXPECT_EQ(read_macro_file(library_path()).groups.size(), 1);
        ASSERT_TRUE(QDir(macro_folder).removeRecursively());
    }
}

TEST_F(macro_library_file, a_save_replaces_the_file_once_for_each_change)
{
    macro_library_file_c library(folder);
    macro_group_list groups = library.load();
    groups.append({QStringLiteral("\u00c9t\u00e9 \u2603"), {}});
    EXPECT_TRUE(library.save(groups));
    const QByteArray saved = rig::read_file(library_path());
    ASSERT_TRUE(rig::write_file(library_path(), "marker"));
    EXPECT_TRUE(library.save(groups));
    EXPECT_EQ(rig::read_file(library_path()), QByteArray("marker")) << "no change, no write";

    ASSERT_TRUE(rig::write_file(library_path(), saved));
    macro_library_file_c reread(folder);
    const macro_group_list back = reread.load();
    ASSERT_EQ(back.size(), groups.size());
    EXPECT_EQ(back.last().name, groups.last().name);
    EXPECT_TRUE(back.last().macros.isEmpty());
    EXPECT_EQ(reread.digest(), library.digest());
}

TEST_F(macro_library_file, a_failed_save_keeps_the_digest_so_that_the_next_one_retries)
{
    macro_library_file_c library(folder);
    macro_group_list groups = library.load();
    const QString before = library.digest();
    groups.removeLast();
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QFile::remove(library_path()));
    ASSERT_TRUE(QDir().mkpath(library_path() + QStringLiteral("/inside")));
    EXPECT_FALSE(library.save(groups));
    EXPECT_EQ(library.digest(), before);
    EXPECT_TRUE(QFileInfo(library_path() + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(log().contains(QStringLiteral("save_macro_dat, can not open the file: ") + library_path()));

    ASSERT_TRUE(QDir(library_path()).removeRecursively());
    EXPECT_TRUE(library.save(groups));
    EXPECT_EQ(library.digest(), macro_library_digest(groups));
    EXPECT_EQ(read_macro_file(library_path()).groups.size(), groups.size());
}

TEST_F(macro_library_file, a_file_that_cannot_be_read_loads_nothing_and_is_kept_aside)
{
    const QByteArray record = record_bytes("Reload", 0, {{0x15, 1}});
    struct row {
        const char *what;
        QByteArray bytes;
        bool wrong_magic = false;
    };
    const row rows[] = {
        {"cut inside a record", laid_bytes().magic().u32(1).string("G").u32(1).array(record).bytes.chopped(9000)},
        {"cut inside the magic", QByteArray("ZORV")},
        {"absurd group count", laid_bytes().magic().u32(0xFFFFFFFF).string("G").u32(0).bytes},
        {"absurd macro count", laid_bytes().magic().u32(1).string("G").u32(0x7FFFFFFF).array(record).bytes},
        {"absurd name length", laid_bytes().magic().u32(1).u32(0xFFFFFFF0).bytes},
        {"absurd record length", laid_bytes().magic().u32(1).string("G").u32(1).u32(0xFFFFFFF0).bytes},
        {"odd name length", laid_bytes().magic().u32(1).u32(3).bytes + "abc" + laid_bytes().u32(0).bytes},
        {"another magic", laid_bytes().magic("ZORVIK02").u32(0).bytes, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(rig::write_file(library_path(), r.bytes));
        macro_library_file_c library(folder);
        EXPECT_TRUE(library.load().isEmpty());
        const QStringList copies = kept_copies();
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(rig::read_file(folder + copies[0]), r.bytes);
        EXPECT_TRUE(log().contains(QStringLiteral("The macro library")));

        // The next save replaces the file; the copy keeps the old bytes.
        macro_group_list groups{{QStringLiteral("New"), {macro_record::blank()}}};
        EXPECT_TRUE(library.save(groups));
        EXPECT_EQ(read_macro_file(library_path()).groups.size(), 1);
        EXPECT_EQ(rig::read_file(folder + copies[0]), r.bytes);
        if (r.wrong_magic) {
            EXPECT_TRUE(log().contains(
                QStringLiteral("Macro version is not compatible, loaded version : %1").arg(0x5A4F5256494B3032ull)));
        }
    }
    EXPECT_EQ(log().count(QStringLiteral("Load macro dat failed.")), 7) << "damaged files are not loaded";
    EXPECT_FALSE(log().contains(QStringLiteral("Load macro dat success.")));
}

TEST_F(macro_library_file, a_damaged_file_found_again_is_kept_aside_once)
{
    const QByteArray damaged = laid_bytes().magic().u32(1).string("G").u32(1).u32(0xFFFFFFF0).bytes;
    ASSERT_TRUE(rig::write_file(library_path(), damaged));
    for (int start = 0; start < 3; ++start) {
        macro_library_file_c library(folder);
        EXPECT_TRUE(library.load().isEmpty());
        EXPECT_TRUE(library.save({})) << "nothing changed: the file stays";
    }
    const QStringList copies = kept_copies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(rig::read_file(folder + copies[0]), damaged);

    // Other bytes, damaged again, are kept beside the first copy.
    ASSERT_TRUE(rig::write_file(library_path(), damaged + "more"));
    macro_library_file_c library(folder);
    library.load();
    EXPECT_EQ(kept_copies().size(), 2);
}

TEST(macro_stream, reads_no_list_from_a_stream_that_ends_early)
{
    macro_group_list groups{{QStringLiteral("A"), {macro_record::blank(), macro_record::blank()}}};
    const QByteArray body = write_macro_groups(groups);
    for (qsizetype cut : {qsizetype(0), qsizetype(3), qsizetype(body.size() / 2), body.size() - 1})
        EXPECT_FALSE(read_macro_groups(QByteArrayView(body).first(cut))) << cut;
    ASSERT_TRUE(read_macro_groups(body));
    EXPECT_EQ(read_macro_groups(body)->at(0).macros.size(), 2);

    // Found by the fuzzer: a null name and a null record read as an empty name and a blank record.
    const QByteArray nulls = QByteArray::fromHex("00000001"
                                                 "ffffffff"
                                                 "00000001"
                                                 "ffffffff");
    const auto read = read_macro_groups(nulls);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1);
    EXPECT_TRUE(read->at(0).name.isEmpty());
    ASSERT_EQ(read->at(0).macros.size(), 1);
    EXPECT_EQ(read->at(0).macros.at(0).bytes, macro_record::blank().bytes);
}

// A null byte array in place of a record reads as a blank record.
TEST(macro_stream, reads_a_null_record_as_a_blank_one)
{
    const auto groups = read_macro_groups(QByteArray::fromHex("00000001 00000000 00000001 ffffffff"));
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 1);
    ASSERT_EQ(groups->at(0).macros.size(), 1);
    EXPECT_EQ(groups->at(0).macros.at(0), macro_record::blank());
}
