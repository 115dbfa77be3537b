#include "macros/events/macro_event_list.h"

#include <gtest/gtest.h>

namespace {

constexpr u8 key_a = 0x04, key_b = 0x05, ctrl = 0xE0;

macro_event ev(u8 code, u8 kind, u32 delay = 0)
{
    return {code, kind, delay, QString(), 0};
}

/// Each group as its events' codes and kinds, "+4" a press of usage 4, "-4" its release.
QStringList shape(const macro_event_list_c &list)
{
    QStringList out;
    for (const macro_event_group &g : list.groups()) {
        QStringList events;
        for (int i = g.first; i <= g.last(); ++i)
            events << QStringLiteral("%1%2").arg(list.at(i).kind == MACRO_ENTRY_PRESS ? '+' : '-').arg(list.at(i).code);
        out << events.join(' ');
    }
    return out;
}

macro_record record_of(const QList<macro_event> &events)
{
    macro_event_list_c list;
    for (const macro_event &e : events)
        list.append(e, false);
    return list.to_record("m", 0, 1);
}

TEST(macro_event_list, load_groups_events_by_the_nesting_of_presses_and_releases)
{
    macro_event_list_c list;
    list.load(record_of({ev(ctrl, 1), ev(key_a, 1), ev(key_a, 2), ev(ctrl, 2), ev(key_b, 1), ev(key_b, 2)}));
    EXPECT_EQ(shape(list), (QStringList{"+224 +4 -4 -224", "+5 -5"}));
}

TEST(macro_event_list, a_leading_release_gets_a_group_and_the_depth_stays_at_zero)
{
    macro_event_list_c list;
    list.load(record_of({ev(key_a, 2), ev(key_a, 2), ev(key_b, 1), ev(key_b, 2)}));
    EXPECT_EQ(shape(list), (QStringList{"-4 -4", "+5 -5"}));
}

TEST(macro_event_list, the_record_holds_the_events_and_survives_loading)
{
    macro_event_list_c list;
    list.append(ev(key_a, 1, 10), false);
    list.append(ev(key_a, 2, 70000), true);
    const macro_record r = list.to_record("Name", MACRO_TOGGLE, 5);
    EXPECT_EQ(r.bytes[0], 1);
    EXPECT_EQ(r.bytes[1], MACRO_TOGGLE);
    EXPECT_EQ(r.bytes[3], 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.bytes.data()) + 5), "Name");
    EXPECT_EQ(r.bytes[85], 2);
    const unsigned char second[8] = {key_a, 2, 0, 0, 0x70, 0x11, 0x01, 0x00};
    EXPECT_EQ(0, memcmp(r.bytes.data() + 95, second, 8));

    macro_event_list_c loaded;
    loaded.load(r);
    EXPECT_EQ(loaded.to_record("Name", MACRO_TOGGLE, 5), r);
}

TEST(macro_event_list, a_long_name_is_cut_between_characters_before_the_zero)
{
    macro_event_list_c list;
    const macro_record r = list.to_record(QString(78, QChar(0xE9)), 0, 1);
    const QByteArray name(reinterpret_cast<const char *>(r.bytes.data()) + 5);
    EXPECT_EQ(name.size(), 78);
    EXPECT_EQ(QString::fromUtf8(name), QString(39, QChar(0xE9)));
    EXPECT_EQ(list.to_record(QString(100, 'x'), 0, 1).bytes[5 + 79], 0);
}

class edited_list : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ctrl held over A and B, B pressed twice; then a tap of A.
        list.load(record_of({ev(ctrl, 1), ev(key_b, 1), ev(key_b, 2), ev(key_b, 1), ev(key_b, 2), ev(ctrl, 2),
                             ev(key_a, 1), ev(key_a, 2)}));
    }
    macro_event_list_c list;
};

TEST_F(edited_list, removing_one_half_of_a_pair_removes_both_and_an_emptied_group)
{
    list.remove_pair(4);
    EXPECT_EQ(shape(list), (QStringList{"+224 +5 -5 -224", "+4 -4"}));
    list.remove_pair(4);
    EXPECT_EQ(shape(list), (QStringList{"+224 +5 -5 -224"}));
}

TEST_F(edited_list, remapping_changes_only_the_pair_of_the_event)
{
    list.remap_pair(1, key_a);
    EXPECT_EQ(shape(list), (QStringList{"+224 +4 -4 +5 -5 -224", "+4 -4"}));
}

TEST_F(edited_list, a_duplicated_group_follows_its_original)
{
    list.duplicate_group(0);
    EXPECT_EQ(shape(list), (QStringList{"+224 +5 -5 +5 -5 -224", "+224 +5 -5 +5 -5 -224", "+4 -4"}));
    list.duplicate_group(2);
    EXPECT_EQ(shape(list).back(), "+4 -4");
    EXPECT_EQ(list.groups().size(), 4);
}

TEST_F(edited_list, an_inserted_pair_joins_the_group_of_its_anchor_or_goes_to_the_end_alone)
{
    ASSERT_TRUE(list.insert_pair(0, MACRO_CODE_LEFT_BUTTON, 25));
    EXPECT_EQ(shape(list).front(), "+224 +240 -240 +5 -5 +5 -5 -224");
    EXPECT_EQ(list.at(1).delay, 25u);
    EXPECT_EQ(list.at(1).name, "Mouse Left");
    ASSERT_TRUE(list.insert_pair(99, key_b, 5));
    EXPECT_EQ(list.size(), 12);
    EXPECT_EQ(list.group_of(11), -1);
    EXPECT_EQ(shape(list).size(), 2);
}

TEST_F(edited_list, edits_that_would_pass_the_records_room_are_refused)
{
    while (list.size() + 2 <= macro_event_list_c::max_events)
        ASSERT_TRUE(list.insert_pair(0, key_a, 1));
    EXPECT_FALSE(list.insert_pair(0, key_a, 1));
    EXPECT_FALSE(list.duplicate_group(list.groups().size() - 1));
    EXPECT_EQ(list.size(), macro_event_list_c::max_events);
    EXPECT_EQ(list.to_record("m", 0, 1).bytes[85] | list.to_record("m", 0, 1).bytes[86] << 8, 2048);
}

TEST_F(edited_list, setting_delays_leaves_the_last_event_alone)
{
    list.set_delay(7, 500);
    list.set_delays([] { return 10u; });
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list.at(i).delay, 10u);
    EXPECT_EQ(list.at(7).delay, 500u);
}

}
