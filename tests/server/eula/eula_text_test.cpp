// The agreement's text: links coloured, dates shown, the export as plain text.
#include "rig/files.h"
#include "rig/qt_messages.h"
#include "server/eula/eula_text.h"
#include "shared/paths.h"

#include <gtest/gtest.h>

namespace {

TEST(eula_text, colours_links_and_black_text)
{
    struct row {
        const char *html;
        const char *expected;
    };
    for (const row &r : {
             row{"<a href=\"https://x\">terms</a>",
                 "<a href=\"https://x\"><span style=\"color:#4DFCE4\">terms</span></a>"},
             row{"<a href=\"https://x\" style=\"color:#123456\">t</a>",
                 "<a href=\"https://x\" style=\"color:#4DFCE4\">t</a>"},
             row{"<p style=\"color : black\">a</p><a href=\"m\">b</a>",
                 "<p style=\"color:rgba(255,255,255,204)\">a</p><a href=\"m\"><span "
                 "style=\"color:#4DFCE4\">b</span></a>"},
             row{"<a href=\"https://x\">one</a> and <a href=\"https://y\">two</a>",
                 "<a href=\"https://x\"><span style=\"color:#4DFCE4\">one</span></a> and "
                 "<a href=\"https://y\"><span style=\"color:#4DFCE4\">two</span></a>"},
             // Malformed links stay as they are, and the ones after them are still coloured.
             row{"<a href=\"https://x\">never ends", "<a href=\"https://x\">never ends"},
             row{"<a href=x>t</a><a href=\"y\">u</a>",
                 "<a href=x>t</a><a href=\"y\"><span style=\"color:#4DFCE4\">u</span></a>"},
             row{"plain text", "plain text"},
         }) {
        SCOPED_TRACE(r.html);
        EXPECT_EQ(highlight_links(QString::fromUtf8(r.html)), QString::fromUtf8(r.expected));
    }
}

TEST(eula_text, shows_the_release_in_english)
{
    EXPECT_EQ(eula_display_date(QStringLiteral("2025-1-5")), QLatin1String("January 5, 2025"));
    EXPECT_EQ(eula_display_date(QStringLiteral("2025-11-24")), QLatin1String("November 24, 2025"));
    EXPECT_EQ(eula_display_date(QStringLiteral("soon")), QString());
}

TEST(eula_text, exports_title_release_and_plain_text)
{
    const QString json = data_dir() + QStringLiteral("export/eula.json");
    const QString text = data_dir() + QStringLiteral("export/eula.txt");
    rig::write_file(json, R"({"Release":"2025-11-24","Content":"<p>First</p><p>Second &amp; last</p>"})");
    ASSERT_TRUE(export_eula_text(json, text));
    EXPECT_EQ(rig::read_file(text),
              QByteArray("END-USER LICENSE AGREEMENT\nRelease: 2025-11-24\n\nFirst\nSecond & last"));

    rig::write_file(json, R"({"Content":"<p>Only</p>"})");
    ASSERT_TRUE(export_eula_text(json, text));
    EXPECT_TRUE(rig::read_file(text).startsWith("END-USER LICENSE AGREEMENT\nRelease: \n\nOnly"));

    struct row {
        const char *json;
        const char *warning;
    };
    for (const row &r : {row{nullptr, "Cannot open JSON file:"}, row{"{", "JSON parse error:"},
                         row{"[1]", "JSON root is not an object"},
                         row{R"({"Content":5})", "Content field does not exist or is not a string"}}) {
        SCOPED_TRACE(r.warning);
        QFile::remove(json);
        if (r.json)
            rig::write_file(json, r.json);
        rig::expected_warning warning(QLatin1String(r.warning));
        EXPECT_FALSE(export_eula_text(json, text));
    }
}

} // namespace
