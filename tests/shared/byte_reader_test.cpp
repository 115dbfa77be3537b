#include "shared/byte_reader.h"
#include "shared/kernel_access.h"

#include <gtest/gtest.h>

TEST(byte_reader, reads_what_a_data_stream_wrote)
{
    const QByteArray bytes =
        make_payload(qint16(-255), qint32(7), QByteArray("abc"), QStringLiteral("hé"), QByteArray());
    byte_reader in(bytes);
    EXPECT_EQ(in.i16(), qint16(-255));
    EXPECT_EQ(in.i32(), 7);
    EXPECT_EQ(in.bytes(), QByteArray("abc"));
    EXPECT_EQ(in.string(), QStringLiteral("hé"));
    auto null = in.bytes();
    ASSERT_TRUE(null);
    EXPECT_TRUE(null->isNull());
    EXPECT_TRUE(in.at_end());
    EXPECT_TRUE(in.ok());
}

TEST(byte_reader, trusts_no_count_and_stays_failed)
{
    struct row {
        const char *name;
        QByteArray data;
    };
    const row rows[] = {
        {"length past the end", QByteArray::fromHex("7fffffff0102")},
        {"short length", QByteArray::fromHex("0000")},
        {"odd string length", QByteArray::fromHex("00000003616263")},
    };
    for (const auto &r : rows) {
        byte_reader in(r.data);
        EXPECT_FALSE(r.name == std::string_view("odd string length") ? in.string() : in.bytes()) << r.name;
        EXPECT_FALSE(in.ok()) << r.name;
        EXPECT_FALSE(in.i16()) << r.name << ": a failed reader reads nothing more";
    }
}

TEST(byte_reader, reads_lists_element_by_element)
{
    const QList<QString> names{QStringLiteral("a"), QString(), QStringLiteral("\u00e9t\u00e9")};
    const QByteArray bytes = make_payload(names, qint64(-2));
    byte_reader in(bytes);
    EXPECT_EQ(in.list([](byte_reader &r) { return r.string(); }), names);
    EXPECT_EQ(in.i64(), -2);
    EXPECT_TRUE(in.at_end());

    // A count far beyond the data fails where the data ends, without the count's room taken.
    const QByteArray absurd_count = QByteArray::fromHex("ffffffff00000001");
    byte_reader absurd(absurd_count);
    EXPECT_FALSE(absurd.list([](byte_reader &r) { return r.u32(); }));
    EXPECT_FALSE(absurd.ok());
}
