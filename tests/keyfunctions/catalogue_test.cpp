// The key-function catalogue: its rows, their icons and the pictures behind them.
#include "keyfunctions/key_function_catalogue.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <gtest/gtest.h>

namespace {

const QString functions = QStringLiteral("://resource/graphic/icons/functions/");
const QString icons = QStringLiteral(":/icons/resource/graphic/icons/functions/");

struct catalogue_dump {
    QMap<int, QString> names, pictures;
    QMap<int, qint64> text_ids;
};

catalogue_dump dump()
{
    catalogue_dump d;
    for (int id = 0; id <= 0xFFFF; ++id) {
        if (auto text_id = key_function_text_id(key_function_id(id))) {
            d.text_ids.insert(id, *text_id);
            d.names.insert(id, key_function_name(key_function_id(id)));
            d.pictures.insert(id, key_function_icon(key_function_id(id)));
        }
    }
    return d;
}

} // namespace

TEST(key_function_catalogue, holds_every_row_once_and_a_second_fill_changes_nothing)
{
    init_key_function_catalogue();
    const catalogue_dump first = dump();
    EXPECT_EQ(first.text_ids.size(), 211);
    EXPECT_EQ(key_function_row_count(), 211);
    init_key_function_catalogue();
    const catalogue_dump second = dump();
    EXPECT_EQ(key_function_row_count(), 211);
    EXPECT_EQ(first.names, second.names);
    EXPECT_EQ(first.text_ids, second.text_ids);
    EXPECT_EQ(first.pictures, second.pictures);

    int categories = 0, in_functions = 0, in_icons = 0, without = 0;
    for (auto it = first.names.cbegin(); it != first.names.cend(); ++it) {
        const QString icon = first.pictures.value(it.key());
        if (it.key() >> 8 == FUNC_GROUP_CATEGORY) {
            ++categories;
            EXPECT_TRUE(it.value().isEmpty() && icon.isEmpty()) << it.key();
            continue;
        }
        EXPECT_FALSE(it.value().isEmpty()) << it.key();
        EXPECT_EQ(it.value(), it.value().toUpper()) << it.key();
        in_functions += icon.startsWith(functions);
        in_icons += icon.startsWith(icons);
        without += icon.isEmpty();
    }
    EXPECT_EQ(categories, 14);
    EXPECT_EQ(in_functions, 163);
    EXPECT_EQ(in_icons, 6);
    EXPECT_EQ(without, 28);
}

TEST(key_function_catalogue, looks_up_rows_by_id)
{
    init_key_function_catalogue();
    const struct {
        key_function_id id;
        const char *name;
        qint64 text_id;
        QString icon;
    } rows[] = {
        {0x0000, "DISABLE", 101, functions + QLatin1String("key-disable.png")},
        {0x0101, "CLICK", 551, functions + QLatin1String("key-mouse-left.png")},
        {0x0700, "MANAGE MACROS", 563, functions + QLatin1String("key-macro.png")},
        {0x080B, "GAME MODE", 1503, icons + QLatin1String("key-game-mode.png")},
        {0x0D0C, "PLAY/PAUSE", 636, icons + QLatin1String("key-play-pause.png")},
        {0x0B3A, "SURFACE DIAL", 1714, QString()},
        {0xFD03, "MULTI FUNCTION", 673, QString()},
        {0x0C73, "F24", 1149, functions + QLatin1String("key-f24.png")},
        {0xFF15, "", 1714, QString()},
        {0xFF04, "", 399, QString()},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(key_function_name(row.id), QLatin1String(row.name)) << row.id;
        EXPECT_EQ(key_function_text_id(row.id), row.text_id) << row.id;
        EXPECT_EQ(key_function_icon(row.id), row.icon) << row.id;
    }
    // Shared pictures: a generic one, and the Quickdeck keys that match a desktop function.
    for (key_function_id id : {0x0309, 0x0310, 0x080C, 0x0811, 0x08A4, 0x0B0A, 0x0B12})
        EXPECT_EQ(key_function_icon(id), functions + QLatin1String("key-browser-open.png")) << id;
    const QList<QPair<key_function_id, key_function_id>> twins = {
        {0x0D01, 0x0804}, {0x0D05, 0x0808}, {0x0D07, 0x0B02}, {0x0D0D, 0x0307}, {0x0D0E, 0x0308}};
    for (const auto &[quickdeck, desktop] : twins)
        EXPECT_EQ(key_function_icon(quickdeck), key_function_icon(desktop)) << quickdeck;
}

TEST(key_function_catalogue, ids_without_a_row_have_nothing)
{
    init_key_function_catalogue();
    for (key_function_id id : {0x0301, 0x030A, 0x0204, 0x0D06, 0xFF03, 0xFF06, 0xFFFF}) {
        EXPECT_TRUE(key_function_name(id).isEmpty()) << id;
        EXPECT_TRUE(key_function_icon(id).isEmpty()) << id;
        EXPECT_FALSE(key_function_text_id(id).has_value()) << id;
    }
}

TEST(key_function_catalogue, every_icon_is_a_picture)
{
    init_key_function_catalogue();
    for (const QString &icon : dump().pictures) {
        if (icon.isEmpty())
            continue;
        const QImage picture(icon);
        EXPECT_FALSE(picture.isNull()) << icon.toStdString();
        // Drawn, not blank.
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << icon.toStdString();
    }
}
