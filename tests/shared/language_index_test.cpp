// The suite's language index from the desktop's language tags and from English names.
#include "shared/language_index.h"

#include <gtest/gtest.h>

TEST(language_index, comes_from_language_and_script)
{
    const std::pair<const char *, std::uint16_t> cases[] = {
        {"en-US", 0},  {"de-DE", 4},      {"de", 4}, {"zh-TW", 1}, {"zh-Hant", 1},    {"zh-HK", 1},  {"zh-Hant-CN", 1},
        {"zh-CN", 2},  {"zh-Hans-SG", 2}, {"zh", 2}, {"pt-BR", 7}, {"ja-JP", 11},     {"ko-KR", 12}, {"th-TH", 15},
        {"vi-VN", 16}, {"nb-NO", 0},      {"C", 0},  {"", 0},      {"xx-invalid", 0},
    };
    for (const auto &[tag, index] : cases)
        EXPECT_EQ(ui_language_index(QString::fromLatin1(tag)), index) << tag;
}

TEST(language_index, names_compare_whole_and_without_case)
{
    EXPECT_EQ(language_index_of(QStringLiteral("german")), 4);
    EXPECT_EQ(language_index_of(QStringLiteral("CHINESE (TRADITIONAL)")), 1);
    EXPECT_EQ(language_index_of(QStringLiteral("Chinese")), 0);
    EXPECT_EQ(language_index_of(QStringLiteral("Portuguese (Brazil)")), 0);
    EXPECT_EQ(language_index_of(QString()), 0);
    EXPECT_EQ(language_index_of(QStringLiteral("Vietnamese")), 16);
}
