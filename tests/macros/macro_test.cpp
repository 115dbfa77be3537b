// The macro record as the macro object reads and writes it.
#include "macros/library/macro.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

macro_c blank_macro()
{
    return macro_c(QStringLiteral("Group"), macro_record::blank());
}

QByteArray name_field(const macro_c &macro)
{
    return QByteArray(reinterpret_cast<const char *>(macro.record().bytes.data()) + macro_record::off_name,
                      macro_record::name_size);
}

quint64 entry_value(u8 code, u8 kind, u32 delay)
{
    return quint64(code) | quint64(kind) << 8 | quint64(delay) << 32;
}

} // namespace

TEST(macro, a_new_record_reads_back_its_defaults_and_its_name)
{
    macro_c macro = blank_macro();
    macro.set_name(QStringLiteral("Quick Reload"));
    EXPECT_EQ(macro.record().bytes[macro_record::off_version], 1);
    EXPECT_EQ(macro.trigger_mode(), MACRO_ON_PRESS);
    EXPECT_EQ(macro.repeat_count(), 1);
    EXPECT_EQ(macro.entry_count(), 0);
    EXPECT_EQ(macro.name(), QStringLiteral("Quick Reload"));
    EXPECT_EQ(macro.group_name(), QStringLiteral("Group"));

    macro.set_trigger_mode(MACRO_TOGGLE);
    macro.set_repeat_count(0x0102);
    EXPECT_EQ(macro.trigger_mode(), MACRO_TOGGLE);
    EXPECT_EQ(macro.record().bytes[macro_record::off_repeat_count], 0x02) << "little-endian";
    EXPECT_EQ(macro.record().bytes[macro_record::off_repeat_count + 1], 0x01);
}

TEST(macro, a_name_is_cut_to_79_bytes_between_characters)
{
    struct row {
        QString name;
        QString kept;
    };
    const QString e_acute = QStringLiteral("\u00e9");
    const row rows[] = {
        {QString(79, u'a'), QString(79, u'a')},
        {QString(100, u'b'), QString(79, u'b')},
        // 2-byte characters: 79 bytes would end inside the 40th.
        {e_acute.repeated(50), e_acute.repeated(39)},
        // A 4-byte character at bytes 77 to 80 goes whole.
        {QString(77, u'c') + QStringLiteral("\U0001F3AE"), QString(77, u'c')},
    };
    for (const row &r : rows) {
        macro_c macro = blank_macro();
        macro.set_name(QString(200, u'x'));
        macro.set_name(r.name);
        EXPECT_EQ(macro.name(), r.kept) << r.name.toStdString();
        const QByteArray field = name_field(macro);
        EXPECT_EQ(field.left(r.kept.toUtf8().size()), r.kept.toUtf8());
        EXPECT_EQ(field.mid(r.kept.toUtf8().size()), QByteArray(80 - r.kept.toUtf8().size(), '\0'));
    }
}

TEST(macro, a_stored_name_of_80_bytes_is_read_whole_and_no_further)
{
    macro_record record = macro_record::blank();
    std::fill_n(record.bytes.begin() + macro_record::off_name, macro_record::name_size, 'n');
    record.bytes[macro_record::off_entry_count] = 'z';
    macro_c macro(QString(), record);
    EXPECT_EQ(macro.name(), QString(80, u'n'));
}

TEST(macro, entries_are_kept_up_to_2048_and_the_rest_cleared)
{
    macro_c macro = blank_macro();
    QList<quint64> many;
    for (quint64 i = 0; i < 3000; ++i)
        many.append(entry_value(0x04, 1, u32(i + 1)));
    macro.set_entries(many);
    EXPECT_EQ(macro.entry_count(), 2048);
    EXPECT_EQ(macro.entry_delay(2047), 2048u);
    EXPECT_EQ(macro.entry(2048), 0u);

    macro.set_entries({entry_value(0x04, 1, 30), entry_value(0x04, 2, 0)});
    EXPECT_EQ(macro.entry_count(), 2);
    EXPECT_EQ(macro.entry(0), entry_value(0x04, 1, 30));
    const auto &bytes = macro.record().bytes;
    EXPECT_TRUE(std::all_of(bytes.begin() + macro_record::off_entries + 2 * macro_record::entry_size, bytes.end(),
                            [](unsigned char b) { return b == 0; }));
    // The entry's bytes: code, kind, two zero bytes, the delay in little-endian order.
    EXPECT_EQ(bytes[macro_record::off_entries], 0x04);
    EXPECT_EQ(bytes[macro_record::off_entries + 1], 1);
    EXPECT_EQ(qFromLittleEndian<u32>(bytes.data() + macro_record::off_entries + 4), 30u);
}

TEST(macro, a_claimed_entry_count_past_the_record_is_clamped)
{
    macro_record record = macro_record::blank();
    qToLittleEndian<u16>(0xFFFF, record.bytes.data() + macro_record::off_entry_count);
    record.bytes[macro_record::size - 8] = 0x05; // the last entry's code
    record.bytes[macro_record::size - 7] = 2;
    macro_c macro(QString(), record);
    EXPECT_EQ(macro.entry_count(), 2048);
    EXPECT_EQ(macro.entry_kind(2047), MACRO_ENTRY_RELEASE);
    EXPECT_EQ(macro.entry(2048), 0u);
    EXPECT_EQ(macro.entry_kind(5000), 0);
    EXPECT_TRUE(macro.entry_text(40000).isEmpty());
}

TEST(macro, entry_kinds_texts_and_delays_of_used_entries_only)
{
    macro_c macro = blank_macro();
    macro.set_entries({entry_value(0, 2, 500), entry_value(0x68, 1, 0), entry_value(0x73, 2, 0),
                       entry_value(MACRO_CODE_LEFT_BUTTON, 1, 20)});
    EXPECT_EQ(macro.entry_kind(0), MACRO_ENTRY_DELAY) << "a delay whatever its kind byte holds";
    EXPECT_EQ(macro.entry_kind(1), MACRO_ENTRY_PRESS);
    EXPECT_EQ(macro.entry_kind(2), MACRO_ENTRY_RELEASE);
    EXPECT_EQ(macro.entry_kind(4), 0) << "the index equal to entry_count";
    EXPECT_EQ(macro.entry_kind(-1), 0);
    EXPECT_EQ(macro.entry_text(0), QStringLiteral("Delay"));
    EXPECT_EQ(macro.entry_text(1), QStringLiteral("F13"));
    EXPECT_EQ(macro.entry_text(2), QStringLiteral("F24"));
    EXPECT_EQ(macro.entry_text(3), QString()) << "mouse buttons have no key name";
    EXPECT_EQ(macro.entry_text(4), QString());
    EXPECT_EQ(macro.entry_delay(0), 500u);
    EXPECT_EQ(macro.entry_delay(4), 0u);
}

TEST(macro, every_macro_draws_its_own_nonzero_id_and_answers_its_interfaces)
{
    const macro_record record = macro_record::blank();
    macro_c a(QString(), record), b(QString(), record);
    EXPECT_NE(a.macro_id(), b.macro_id());
    EXPECT_NE(a.macro_id(), 0u);
    EXPECT_EQ(query<macro_i>(&a), static_cast<macro_i *>(&a));
    EXPECT_EQ(a.query_interface(interface_i::id), static_cast<interface_i *>(&a));
    EXPECT_EQ(a.query_interface(make_iid(1, 2, 3, 4)), nullptr);
}

TEST(macro, an_id_drawn_as_0_is_drawn_again)
{
    // 0 and 1 both scale to 0, "no macro"; the largest number scales to 2^32 - 2.
    QList<quint32> drawn{0, 1, 0xFFFFFFFFu, 0x80000000u};
    const auto next = [&] { return drawn.takeFirst(); };
    EXPECT_EQ(draw_macro_id(next), 0xFFFFFFFEu);
    EXPECT_TRUE(drawn == QList<quint32>{0x80000000u});
    EXPECT_EQ(draw_macro_id(next), 0x7FFFFFFFu);
}
