// MacroSettings.ini: what the page reads back, with the defaults of a missing file and of a
// missing key apart, and the forms in which the stop shortcut comes back.
#include "macros/page/recording_options_file.h"
#include "rig/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class options_file : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("MacroSettings.ini")); }
    void write(const QByteArray &text) { rig::write_file(path(), "[GeneralSettings]\n" + text); }
    QTemporaryDir dir;
};

TEST_F(options_file, no_file_reads_nothing)
{
    EXPECT_FALSE(read_recording_options(path()).has_value());
}

TEST_F(options_file, missing_keys_read_as_off_ten_ms_and_no_shortcut)
{
    write("");
    const auto read = read_recording_options(path());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, recording_options_file{});
    EXPECT_EQ(read->delay_ms, 10);
}

TEST_F(options_file, written_options_read_back)
{
    recording_options_file options;
    options.keyboard_events = true;
    options.record_delays = true;
    options.shortcut_enabled = true;
    options.shortcut = {0xE0, 0x04};
    options.fixed_delays = true;
    options.delay_ms = 250;
    ASSERT_TRUE(write_recording_options(path(), options));
    EXPECT_EQ(read_recording_options(path()), options);
    // One key and no key come back too.
    for (const QList<u8> &keys : {QList<u8>{0x29}, QList<u8>{}}) {
        options.shortcut = keys;
        ASSERT_TRUE(write_recording_options(path(), options));
        EXPECT_EQ(read_recording_options(path())->shortcut, keys);
    }
}

TEST_F(options_file, shortcut_forms_and_values_above_a_byte)
{
    const struct {
        QByteArray line;
        QList<u8> keys;
    } cases[] = {
        {"Shortcut=224, 4", {0xE0, 0x04}}, {"Shortcut=41", {0x29}}, {"Shortcut=300", {44}}, {"Shortcut=", {}},
        {"Shortcut=@Invalid()", {}},
    };
    for (const auto &c : cases) {
        write(c.line + "\n");
        EXPECT_EQ(read_recording_options(path())->shortcut, c.keys) << c.line.constData();
    }
}

} // namespace

TEST_F(options_file, a_file_group_and_keys_in_other_case_are_read_and_written_in_place)
{
    const QString own = dir.filePath(QStringLiteral("macrosettings.ini"));
    ASSERT_TRUE(rig::write_file(own, "[generalsettings]\nkeyboardevents=true\ndelaytime=250\n"));
    const auto read = read_recording_options(path());
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->keyboard_events);
    EXPECT_EQ(read->delay_ms, 250);
    recording_options_file changed = *read;
    changed.mouse_clicks = true;
    ASSERT_TRUE(write_recording_options(path(), changed));
    EXPECT_EQ(read_recording_options(own), changed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("macrosettings.ini")});
    EXPECT_FALSE(rig::read_file(own).contains("[GeneralSettings]"));
}
