#include "rig/files.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(settings_file, groups_keys_and_the_file_name_match_without_case)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    {
        QFile file(folder + QStringLiteral("ORVEX.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Local_Server_Name]\nKV_Orvex_II=kv_orvex_ii_42\n");
    }
    settings_file settings(folder, QStringLiteral("orvex.INI"));
    EXPECT_TRUE(settings.exists());
    EXPECT_EQ(settings.value(QStringLiteral("local_server_name"), QStringLiteral("kv_orvex_ii")).toString(),
              QStringLiteral("kv_orvex_ii_42"));
    settings.set_value(QStringLiteral("LOCAL_SERVER_NAME"), QStringLiteral("kv_orvex_ii"), QStringLiteral("next"));
    ASSERT_TRUE(settings.sync());
    EXPECT_EQ(settings.keys(QStringLiteral("local_server_name")), QStringList{QStringLiteral("KV_Orvex_II")})
        << "an existing key is written under its own spelling";
}

// Found by the fuzzer: a stored list whose count asks for 48 GiB when the keys are first listed.
TEST(settings_file, a_lying_count_in_a_stored_value_harms_no_other_value)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Damaged.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[g]\nk=@Variant(\\0\\0\\0\\t\\0\\x60\\0\\0\\0)\nother=1\n");
    }
    const settings_file settings(path);
    EXPECT_EQ(settings.keys(QStringLiteral("g")), (QStringList{QStringLiteral("k"), QStringLiteral("other")}));
    EXPECT_EQ(settings.value(QStringLiteral("g"), QStringLiteral("Other")).toInt(), 1);
    EXPECT_TRUE(settings.value(QStringLiteral("g"), QStringLiteral("k")).toList().isEmpty());
}

TEST(settings_file, data_stream_values_round_trip_and_missing_ones_say_so)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/OrvexSettings.ini");
    qint32 value = -1;
    EXPECT_FALSE(read_settings_int(path, QStringLiteral("Tutorial"), value));
    EXPECT_EQ(value, -1);
    ASSERT_TRUE(write_settings_int(path, QStringLiteral("Tutorial"), 3));
    EXPECT_TRUE(read_settings_int(path, QStringLiteral("tutorial"), value));
    EXPECT_EQ(value, 3);
    ASSERT_TRUE(write_settings_string(path, QStringLiteral("version"), QStringLiteral("2.0.1")));
    EXPECT_EQ(read_settings_string(path, QStringLiteral("Version")), QStringLiteral("2.0.1"));
}

TEST(settings_file, lists_and_dates_keep_their_stream_layout)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/ORVEX.ini");
    auto raw = [&](const QString &key) { return settings_file(path).value({}, key).toByteArray(); };

    write_settings_u32_list(path, QStringLiteral("Empty"), {}, true);
    EXPECT_EQ(raw(QStringLiteral("Empty")), QByteArray::fromHex("00000000"));
    write_settings_u32_list(path, QStringLiteral("Devices"), {1, 2}, true);
    EXPECT_EQ(raw(QStringLiteral("Devices")), QByteArray::fromHex("000000020000000100000002"));
    write_type_list_file(path, QStringLiteral("Migration"), {0x0102, 7}, true);
    EXPECT_EQ(raw(QStringLiteral("Migration")), QByteArray::fromHex("0000000201020007"));

    QList<quint32> u32s{9};
    EXPECT_TRUE(read_settings_u32_list(path, QStringLiteral("Empty"), u32s));
    EXPECT_TRUE(u32s.isEmpty());
    EXPECT_TRUE(read_settings_u32_list(path, QStringLiteral("Devices"), u32s));
    EXPECT_EQ(u32s, (QList<quint32>{1, 2}));
    QList<quint16> u16s;
    EXPECT_TRUE(read_settings_u16_list(path, QStringLiteral("Migration"), u16s));
    EXPECT_EQ(u16s, (QList<quint16>{0x0102, 7}));

    // A count of 3 with one element is no list; an empty value is none.
    {
        settings_file file(path);
        file.set_value({}, QStringLiteral("Short"), QByteArray::fromHex("0000000300000005"));
        file.set_value({}, QStringLiteral("Blank"), QByteArray());
        file.sync();
    }
    u32s = {9};
    EXPECT_TRUE(read_settings_u32_list(path, QStringLiteral("Short"), u32s));
    EXPECT_TRUE(u32s.isEmpty());
    u32s = {9};
    EXPECT_FALSE(read_settings_u32_list(path, QStringLiteral("Blank"), u32s));
    EXPECT_EQ(u32s, QList<quint32>{9});
    EXPECT_FALSE(
        read_settings_u16_list(dir.path() + QStringLiteral("/missing.ini"), QStringLiteral("Migration"), u16s));

    // A local date and time: Julian day, milliseconds, spec 0, in 13 bytes.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 8));
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_4);
    stream << when;
    EXPECT_EQ(bytes.size(), 13);
    EXPECT_EQ(bytes.at(12), 0);
    {
        settings_file file(path);
        file.set_value({}, QStringLiteral("LastSearch"), bytes);
        file.sync();
    }
    QDateTime read;
    EXPECT_TRUE(read_settings_datetime(path, QStringLiteral("LastSearch"), read));
    EXPECT_EQ(read, when);
    EXPECT_FALSE(read_settings_datetime(path, QStringLiteral("Blank"), read));
}

TEST(settings_file, spellings_stay_true_through_changes_and_a_group_goes_at_once)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    {
        QFile file(folder + QStringLiteral("Update.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text("[Stale_999]\nType=999\n");
        for (int i = 0; i < 16000; ++i)
            text += "Key" + QByteArray::number(i) + "=" + QByteArray::number(i) + '\n';
        text += "[Kept]\nName=kept\n";
        file.write(text);
    }
    settings_file settings(folder, QStringLiteral("Update.ini"));
    EXPECT_EQ(settings.value(QStringLiteral("stale_999"), QStringLiteral("KEY15999")).toInt(), 15999);
    settings.set_value(QStringLiteral("KEPT"), QStringLiteral("new"), 1);
    settings.set_value(QStringLiteral("kept"), QStringLiteral("NEW"), 2);
    EXPECT_EQ(settings.keys(QStringLiteral("kept")), (QStringList{QStringLiteral("Name"), QStringLiteral("new")}))
        << "a key added in one spelling is found in another";
    settings.remove(QStringLiteral("KEPT"), QStringLiteral("NAME"));
    EXPECT_FALSE(settings.contains(QStringLiteral("kept"), QStringLiteral("name")));

    settings.remove_group(QStringLiteral("STALE_999"));
    EXPECT_FALSE(settings.contains(QStringLiteral("Stale_999"), QStringLiteral("Key7")));
    settings.set_value(QStringLiteral("stale_999"), QStringLiteral("type"), 5);
    ASSERT_TRUE(settings.sync());
    EXPECT_EQ(settings_file(folder, QStringLiteral("Update.ini")).keys(QStringLiteral("Stale_999")),
              QStringList{QStringLiteral("type")})
        << "a removed group's spellings are forgotten with it";

    // Another writer's key is found once the file is read again.
    settings_file other(folder, QStringLiteral("update.ini"));
    other.set_value(QStringLiteral("Kept"), QStringLiteral("Written_Elsewhere"), 3);
    ASSERT_TRUE(other.sync());
    ASSERT_TRUE(settings.sync());
    settings.set_value(QStringLiteral("kept"), QStringLiteral("written_elsewhere"), 4);
    ASSERT_TRUE(settings.sync());
    EXPECT_EQ(settings_file(folder, QStringLiteral("Update.ini")).keys(QStringLiteral("kept")),
              (QStringList{QStringLiteral("Written_Elsewhere"), QStringLiteral("new")}));
}

TEST(settings_file, groups_read_once_stay_true_for_every_object_of_the_file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuickdeckSettings.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("top=1\n[Volume]\nEffect=1\n[Mute]\nEffect=2\nSpeed=3\n[Deep]\nInner/Key=4\n");
    }
    const QStringList first{QStringLiteral("Deep"), QStringLiteral("Mute"), QStringLiteral("Volume")};
    settings_file writer(path);
    EXPECT_EQ(writer.groups(), first);
    EXPECT_EQ(settings_file(path).groups(), first) << "a second object reads what the first read";

    // Changes not yet written are seen by every object of the file, as its values are.
    writer.set_value(QStringLiteral("Media"), QStringLiteral("Effect"), 1);
    writer.remove(QStringLiteral("volume"), QStringLiteral("effect"));
    writer.remove(QStringLiteral("Mute"), QStringLiteral("Speed"));
    const QStringList changed{QStringLiteral("Deep"), QStringLiteral("Media"), QStringLiteral("Mute")};
    EXPECT_EQ(writer.groups(), changed);
    settings_file reader(path);
    EXPECT_EQ(reader.groups(), changed);
    writer.remove_group(QStringLiteral("MEDIA"));
    EXPECT_EQ(reader.groups(), (QStringList{QStringLiteral("Deep"), QStringLiteral("Mute")}));
    EXPECT_EQ(reader.value(QStringLiteral("mute"), QStringLiteral("effect")).toInt(), 2);
    ASSERT_TRUE(writer.sync());

    // Another program's file is read again.
    ASSERT_TRUE(rig::write_file(path, "[Other]\nName=other program\n[Volume]\nEffect=1\n"));
    EXPECT_EQ(settings_file(path).groups(), (QStringList{QStringLiteral("Other"), QStringLiteral("Volume")}));
    settings_file emptied(path);
    emptied.clear();
    EXPECT_TRUE(settings_file(path).groups().isEmpty());

    // A file written and then removed has no groups left.
    const QString written = dir.filePath(QStringLiteral("Written.ini"));
    {
        settings_file file(written);
        file.set_value(QStringLiteral("Kept"), QStringLiteral("Name"), 1);
        ASSERT_TRUE(file.sync());
    }
    ASSERT_TRUE(QFile::remove(written));
    EXPECT_TRUE(settings_file(written).groups().isEmpty());
}

TEST(settings_file, groups_are_never_older_than_the_values_even_after_a_write_of_the_same_size_and_time)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuickdeckSettings.ini"));
    // Large enough that the settings read it again when nobody holds it open.
    const auto file_with = [](const char *group) {
        QByteArray text = QByteArray("[") + group + "]\n";
        for (int i = 0; i < 1000; ++i)
            text += "Entry" + QByteArray::number(1000 + i) + "=1\n";
        return text;
    };
    ASSERT_TRUE(rig::write_file(path, file_with("Alpha")));
    const QDateTime written = QFileInfo(path).lastModified();
    EXPECT_EQ(settings_file(path).groups(), QStringList{QStringLiteral("Alpha")});

    // Another program writes as much within the same tick of the clock.
    ASSERT_TRUE(rig::write_file(path, file_with("Gamma")));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const settings_file reader(path);
    EXPECT_EQ(reader.value(QStringLiteral("Gamma"), QStringLiteral("Entry1000")).toInt(), 1);
    EXPECT_EQ(reader.groups(), QStringList{QStringLiteral("Gamma")});
    EXPECT_EQ(reader.keys(QStringLiteral("gamma")).size(), 1000);
}

TEST(settings_file, a_removed_key_takes_the_keys_under_it_out_of_the_groups)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Nested.ini"));
    ASSERT_TRUE(rig::write_file(path, "[Deep]\nInner/Key=4\nInner/Other=5\n[Kept]\nName=1\n[Whole]\nKey=1\n"));
    settings_file file(path);
    EXPECT_EQ(file.groups(), (QStringList{QStringLiteral("Deep"), QStringLiteral("Kept"), QStringLiteral("Whole")}));
    file.remove(QStringLiteral("deep"), QStringLiteral("Inner"));
    file.remove({}, QStringLiteral("Whole"));
    EXPECT_EQ(file.groups(), QStringList{QStringLiteral("Kept")});
    EXPECT_EQ(settings_file(path).groups(), QStringList{QStringLiteral("Kept")});
    EXPECT_FALSE(file.contains(QStringLiteral("Deep"), QStringLiteral("Inner/Key")));
    file.set_value(QStringLiteral("Deep"), QStringLiteral("Inner/Key"), 6);
    EXPECT_EQ(file.groups(), (QStringList{QStringLiteral("Deep"), QStringLiteral("Kept")}));
}

TEST(settings_file, objects_of_several_threads_keep_the_groups_of_one_file_true)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shared.ini"));
    ASSERT_TRUE(rig::write_file(path, "[Kept]\nName=1\n"));
    const settings_file held(path);
    ASSERT_EQ(held.groups(), QStringList{QStringLiteral("Kept")});
    // Every thread adds and removes the same keys, each through an object of its own.
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&path] {
            settings_file file(path);
            for (int round = 0; round < 200; ++round) {
                const QString group = QStringLiteral("Group%1").arg(round % 5);
                file.set_value(group, QStringLiteral("Key%1").arg(round % 3), round);
                file.remove(group, QStringLiteral("Key%1").arg((round + 1) % 3));
            }
            for (int group = 0; group < 5; ++group)
                file.remove_group(QStringLiteral("Group%1").arg(group));
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(held.groups(), QStringList{QStringLiteral("Kept")});
    EXPECT_EQ(settings_file(path).groups(), QStringList{QStringLiteral("Kept")});
}

TEST(settings_file, a_key_that_another_program_removed_leaves_its_group_to_the_keys_still_there)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Removed.ini"));
    ASSERT_TRUE(rig::write_file(path, "[Group]\nGone=1\nStays=2\n"));
    settings_file file(path);
    ASSERT_TRUE(file.contains(QStringLiteral("Group"), QStringLiteral("Gone")));
    ASSERT_EQ(file.groups(), QStringList{QStringLiteral("Group")});
    ASSERT_TRUE(rig::write_file(path, "[Group]\nStays=2\n"));
    file.remove(QStringLiteral("Group"), QStringLiteral("Gone"));
    EXPECT_EQ(file.groups(), QStringList{QStringLiteral("Group")});
    // A later write in other case goes into the group as the file spells it.
    file.set_value(QStringLiteral("group"), QStringLiteral("Later"), 3);
    ASSERT_TRUE(file.sync());
    EXPECT_EQ(rig::read_file(path), QByteArray("[Group]\nLater=3\nStays=2\n"));
}

TEST(settings_file, a_group_held_in_two_spellings_answers_for_the_keys_of_both)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Twice.ini"));
    ASSERT_TRUE(rig::write_file(path, "[GROUP]\nFirst=1\n[group]\nSecond=2\n"));
    settings_file file(path);
    EXPECT_EQ(file.groups(), QStringList{QStringLiteral("GROUP")}) << "one group";
    EXPECT_TRUE(file.has_group(QStringLiteral("Group")));
    EXPECT_FALSE(file.has_group(QStringLiteral("Groups")));
    for (const QString &spelling : {QStringLiteral("GROUP"), QStringLiteral("group"), QStringLiteral("Group")}) {
        EXPECT_EQ(file.value(spelling, QStringLiteral("first")).toInt(), 1) << spelling.toStdString();
        EXPECT_EQ(file.value(spelling, QStringLiteral("SECOND")).toInt(), 2) << spelling.toStdString();
    }
    EXPECT_EQ(file.keys(QStringLiteral("Group")), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    file.set_value(QStringLiteral("Group"), QStringLiteral("second"), 4);
    file.remove(QStringLiteral("Group"), QStringLiteral("FIRST"));
    ASSERT_TRUE(file.sync());
    EXPECT_EQ(rig::read_file(path), QByteArray("[group]\nSecond=4\n"));
    EXPECT_EQ(settings_file(path).groups(), QStringList{QStringLiteral("group")});
    ASSERT_TRUE(rig::write_file(path, "[GROUP]\nFirst=1\n[group]\nSecond=2\n[Other]\nKey=1\n"));
    settings_file again(path);
    again.remove_group(QStringLiteral("Group"));
    EXPECT_EQ(again.groups(), QStringList{QStringLiteral("Other")});
    EXPECT_FALSE(again.has_group(QStringLiteral("group")));
}

TEST(settings_file, an_integer_shorter_than_four_bytes_reads_as_zero_and_an_empty_one_as_missing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OrvexSettings.ini"));
    {
        settings_file file(path);
        file.set_value({}, QStringLiteral("Short"), QByteArray::fromHex("0102"));
        file.set_value({}, QStringLiteral("Empty"), QByteArray());
        ASSERT_TRUE(file.sync());
    }
    qint32 value = -1;
    EXPECT_TRUE(read_settings_int(path, QStringLiteral("Short"), value));
    EXPECT_EQ(value, 0);
    value = -1;
    EXPECT_FALSE(read_settings_int(path, QStringLiteral("Empty"), value));
    EXPECT_EQ(value, -1);
}

TEST(settings_file, a_list_goes_into_a_file_named_in_other_case_that_its_user_could_not_read)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("orvex.INI"));
    ASSERT_TRUE(rig::write_file(own, "Kept=1\n"));
    ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::WriteOwner));
    write_type_list_file(dir.filePath(QStringLiteral("ORVEX.ini")), QStringLiteral("Migration"), {7}, true);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("orvex.INI")});
    EXPECT_TRUE(QFile::permissions(own).testFlag(QFileDevice::ReadOwner));
    const settings_file file(own);
    EXPECT_EQ(file.value({}, QStringLiteral("Kept")).toInt(), 1);
    QList<quint16> types;
    EXPECT_TRUE(read_settings_u16_list(own, QStringLiteral("Migration"), types));
    EXPECT_EQ(types, QList<quint16>{7});
}
