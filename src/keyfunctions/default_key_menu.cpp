#include "keyfunctions/default_key_menu.h"
#include "keyfunctions/key_function_catalogue.h"
#include "keyfunctions/key_menu.h"

#include <QDataStream>
#include <QIODevice>
#include <initializer_list>

namespace {

/// Asks a node to rename itself by the catalogue text id of `function`, now and on every change of
/// the language.
void translate_by_catalogue(key_menu_item_i *node, key_function_id function)
{
    const std::optional<qint64> text_id = key_function_text_id(function);
    if (!node || !text_id || *text_id == 0)
        return;
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << true << *text_id;
    if (auto *usage = query<generic_usage_i>(node))
        usage->set(QStringLiteral("TranslateText"), data);
}

QString category_icon(const char *picture)
{
    return key_function_icon_folder() + QLatin1String(picture) + QLatin1String(".png");
}

/// Ids in ascending order, both ends included.
QList<key_function_id> run(key_function_id first, key_function_id last)
{
    QList<key_function_id> ids;
    for (int id = first; id <= last; ++id)
        ids.append(key_function_id(id));
    return ids;
}

struct category_row {
    key_function_id id;
    const char *name;
    const char *picture;
    QList<key_function_id> items;
};

/// The top-level categories in display order. OPEN gets its two preset categories after its
/// items; MACROS gets the macro groups after its two action items.
QList<category_row> top_categories()
{
    return {
        {FUNC_CATEGORY_STANDARD, "STANDARD", "key-remap",
         run(0x0101, 0x010A) + run(0x0401, 0x040B) + QList<key_function_id>{0x0C39} + run(0x0C68, 0x0C73)},
        {FUNC_CATEGORY_MACROS, "MACROS", "key-macro", {0xFE01, 0xFE04}},
        {FUNC_CATEGORY_DPI, "DPI", "key-remap", run(0x0201, 0x0203) + run(0x0207, 0x020D)},
        {FUNC_CATEGORY_DRAVEL, "DRAVEL", "key-dravel", {0x0A01, 0x0A0B, 0x0A03, 0x0A04, 0x0A05}},
        {FUNC_CATEGORY_PROFILE, "PROFILE", "key-profile", QList<key_function_id>{0xFE05} + run(0x0801, 0x0808)},
        {FUNC_CATEGORY_ILLUMINATION,
         "ILLUMINATION",
         "key-brightness-up",
         {0x0809, 0x080A, 0x080E, 0x080F, 0x080C, 0x080D, 0x08A2}},
        {FUNC_CATEGORY_SYSTEM_OS,
         "SYSTEM & OS",
         "key-os-hibernate",
         {0x0B23, 0x0B24, 0x0B25, 0x0B26, 0x0501, 0x0502, 0x0503}},
        {FUNC_CATEGORY_WINDOWS_FUNCTIONS, "WINDOWS FUNCTIONS", "key-macro", run(0x0B27, 0x0B37)},
        {FUNC_CATEGORY_BROWSER,
         "BROWSER",
         "key-macro",
         {0x0309, 0x0314, 0x0315, 0x030B, 0x0313, 0x030C, 0x030D, 0x030E, 0x030F}},
        {FUNC_CATEGORY_MULTIMEDIA,
         "MULTIMEDIA",
         "key-macro",
         {0x0306, 0x0307, 0x0308, 0x0B08, 0x0303, 0x0302, 0x0304, 0x0305}},
        {FUNC_CATEGORY_OPEN, "OPEN", "key-macro", {0x0B02, 0x0B01, 0x0B05, 0x0B07, 0x0B06}},
        {FUNC_CATEGORY_TIMER, "TIMER", "create-timer", {0xFE0B, 0xFE00, 0x0B04}},
        {FUNC_CATEGORY_QUICKDECK,
         "QUICKDECKS",
         "key-quickdeck-manager",
         {0xFE09, 0x0D01, 0x0D02, 0x0D03, 0x0D04, 0x0D05, 0x0D07, 0x0D11, 0x0D0D, 0x0D0E, 0x0D09, 0x0D08,
          0x0D12, 0x0D14, 0x0D0A, 0x0D0B, 0x0D0C, 0x0D15, 0x0D16, 0x0D17, 0x0D18, 0x0D19, 0x0D1A}},
        {FUNC_CATEGORY_SURFACE_DIAL, "SURFACE DIAL", "windows-surface-dial", {0x0B39, 0x0B3A, 0x0B3B}},
    };
}

QList<category_row> open_categories()
{
    return {
        {FUNC_CATEGORY_OPEN_FOLDER_PRESETS, "OPEN FOLDER PRESETS", "key-macro",
         QList<key_function_id>{0x0310} + run(0x0B09, 0x0B12)},
        {FUNC_CATEGORY_OPEN_SOFTWARE_PRESETS, "OPEN SOFTWARE PRESETS", "key-macro", {0x0311, 0x0312}},
    };
}

key_menu_i *add_category_row(key_menu_i *parent, const category_row &row)
{
    key_menu_i *category =
        add_key_menu_category(parent, QString::fromLatin1(row.name), category_icon(row.picture), true, row.id);
    for (key_function_id function : row.items)
        add_key_menu_item(category, function, {}, false);
    return category;
}

} // namespace

key_menu_item_c *create_key_menu_item(key_menu_i *parent, QString name, key_function_id function, QString icon,
                                      QByteArray data, bool category_mark)
{
    if (!parent)
        return nullptr;
    auto *item = new key_menu_item_c;
    item->set_name(std::move(name));
    item->set_id(function);
    item->set_icon(std::move(icon));
    item->set_category_mark(category_mark);
    item->set_data(std::move(data));
    parent->add(item);
    return item;
}

key_menu_i *create_key_menu_category(key_menu_i *parent, QString name, QString icon, bool category_mark,
                                     key_function_id function)
{
    if (!parent)
        return nullptr;
    auto *category = new key_menu_c;
    category->set_name(std::move(name));
    category->set_icon(std::move(icon));
    category->set_category_mark(category_mark);
    category->set_id(function);
    parent->add(static_cast<key_menu_item_c *>(category));
    return category;
}

key_menu_item_i *add_key_menu_item(key_menu_i *category, key_function_id function, QByteArray data, bool category_mark)
{
    key_menu_item_c *item = create_key_menu_item(category, key_function_name(function), function,
                                                 key_function_icon(function), std::move(data), category_mark);
    translate_by_catalogue(item, function);
    return item;
}

key_menu_i *add_key_menu_category(key_menu_i *parent, QString name, QString icon, bool category_mark,
                                  key_function_id function)
{
    key_menu_i *category = create_key_menu_category(parent, std::move(name), std::move(icon), category_mark, function);
    translate_by_catalogue(query<key_menu_item_i>(category), function);
    return category;
}

QByteArray macro_item_data(u32 macro_id)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << qint32(macro_id);
    return data;
}

void append_macro_menu_items(key_menu_i *macros, const QList<macro_menu_group> &groups)
{
    if (!macros)
        return;
    // Group and macro names are the user's own: they are never translated.
    for (const macro_menu_group &group : groups) {
        key_menu_i *category =
            create_key_menu_category(macros, group.name, category_icon("key-macro"), true, FUNC_CATEGORY_MACROS);
        for (const macro_menu_entry &macro : group.macros) {
            auto *item = new key_menu_item_c;
            item->set_name(macro.name);
            item->set_id(KEY_FUNCTION_MACRO);
            item->set_icon(key_function_icon(KEY_FUNCTION_MACRO));
            item->set_category_mark(false);
            item->set_data(macro_item_data(macro.macro_id));
            category->add(item);
        }
    }
}

key_menu_i *build_default_key_menu(const QList<macro_menu_group> &macro_groups)
{
    auto *root = new key_menu_c;
    for (key_function_id function : {key_function_id(0x0600), key_function_id(0x0C00), key_function_id(0x0000)})
        add_key_menu_item(root, function, {}, false);
    for (const category_row &row : top_categories()) {
        key_menu_i *category = add_category_row(root, row);
        if (row.id == FUNC_CATEGORY_MACROS)
            append_macro_menu_items(category, macro_groups);
        if (row.id == FUNC_CATEGORY_OPEN)
            for (const category_row &preset : open_categories())
                add_category_row(category, preset);
    }
    return root;
}
