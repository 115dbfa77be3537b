// The names under which an import keeps a copy beside the library's macro, and its group lists.
#include "macros/library/macro.h"
#include "macros/overlays/macro_import_list.h"

#include <gtest/gtest.h>

namespace {

macro_record named(const QString &name)
{
    macro_record record = macro_record::blank();
    set_macro_record_name(record, name);
    return record;
}

}

TEST(macro_import_list, a_kept_copy_takes_the_first_free_number_and_its_stored_name_is_the_one_checked)
{
    struct row {
        QString name;
        QStringList taken;
        QString expected;
    };
    const QString cjk = QString(26, QChar(0x6F22)); // 78 bytes of UTF-8 in 26 characters
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAE");
    for (const row &r : {
             row{QStringLiteral("Jump"), {}, QStringLiteral("Jump_2")},
             row{QStringLiteral("Jump"), {QStringLiteral("Jump_2")}, QStringLiteral("Jump_3")},
             row{QString(76, u'a'), {}, QString(76, u'a') + QStringLiteral("_2")},
             row{QString(78, u'a'), {}, QString(74, u'a') + QStringLiteral("_2")},
             // 79 bytes stored: "_2" would be cut off again, so the base gives way.
             row{cjk + u'a', {}, QString(25, QChar(0x6F22)) + QStringLiteral("_2")},
             row{cjk, {}, QString(25, QChar(0x6F22)) + QStringLiteral("_2")},
             // A character outside the basic plane is never split.
             row{QString(38, u'a') + emoji.repeated(10),
                 {},
                 QString(38, u'a') + emoji.repeated(9) + QStringLiteral("_2")},
         }) {
        SCOPED_TRACE(r.name.toStdString());
        const QString kept = unique_macro_name(r.name, [&](const QString &c) { return r.taken.contains(c); });
        EXPECT_EQ(kept, r.expected);
        EXPECT_EQ(macro_record_name(named(kept)), kept) << "the record stores the whole name";
        EXPECT_NE(kept, macro_record_name(named(r.name)));
    }
}

TEST(macro_import_list, records_go_to_the_entry_of_exactly_their_group)
{
    macro_group_list list;
    add_to_group_list(list, QStringLiteral("Game"), named(QStringLiteral("Jump")));
    add_to_group_list(list, QStringLiteral("game"), named(QStringLiteral("Run")));
    add_to_group_list(list, QStringLiteral("Game"), named(QStringLiteral("Crawl")));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("Game"));
    EXPECT_EQ(list[0].macros, (QList<macro_record>{named(QStringLiteral("Jump")), named(QStringLiteral("Crawl"))}));
    EXPECT_EQ(list[1].name, QStringLiteral("game"));
    EXPECT_TRUE(group_list_has_macro(list, QStringLiteral("game"), QStringLiteral("Run")));
    EXPECT_FALSE(group_list_has_macro(list, QStringLiteral("Game"), QStringLiteral("Run")));
    EXPECT_FALSE(group_list_has_macro(list, QStringLiteral("Game"), QStringLiteral("jump")));
}
