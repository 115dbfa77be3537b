#pragma once
// Drives a functions panel as a user does, with clicks on its rows, and checks what its rows
// paint: every listed row its name, and its icon where the entry has one that the row shows.
#include "rig/wait.h"
#include "widget_test_kit.h"
#include "widgets/functions/functions_panel.h"
#include "widgets/functions/menu_group_obj.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace panel_walk {

inline key_menu_i *parent_of(key_menu_i *menu)
{
    auto *entry = query<key_menu_item_i>(menu);
    return entry ? entry->parent() : nullptr;
}

inline bool top_level_category(key_menu_item_i *entry)
{
    return entry->parent() && !parent_of(entry->parent());
}

inline bool third_level(key_menu_item_i *entry)
{
    key_menu_i *up = entry->parent();
    for (int n = 0; n < 2 && up; ++n)
        up = parent_of(up);
    return up && !parent_of(up);
}

/// Bright, opaque pixels in the area: something was painted there.
inline bool has_ink(const QImage &image, QRect area)
{
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 60 && pixel.value() > 90)
                return true;
        }
    return false;
}

/// The picture that the row shows left of its name, or a null image.
inline QImage left_picture(menu_item_obj_c *row)
{
    key_menu_item_i *entry = row->entry;
    if (row->is_group()) {
        auto *group = static_cast<menu_group_obj_c *>(row);
        if (top_level_category(entry))
            return group->expanded ? QImage(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-left.png"))
                                   : QImage();
        return entry->icon().isEmpty() ? QImage() : QImage(entry->icon());
    }
    return third_level(entry) || entry->icon().isEmpty() ? QImage() : QImage(entry->icon());
}

/// Every listed row names its entry in paint, and shows its icon where it has one.
inline void check_rows(functions_panel_c *panel, const char *where)
{
    const QImage image = kit_test::logical_grab(panel->menus_widget());
    ASSERT_FALSE(panel->listed_rows().isEmpty()) << where;
    for (menu_item_obj_c *row : panel->listed_rows()) {
        ASSERT_NE(row->entry, nullptr) << where;
        const QString name = row->entry->name();
        EXPECT_FALSE(name.isEmpty()) << where;
        if (!row->entry->icon().isEmpty()) {
            EXPECT_FALSE(QImage(row->entry->icon()).isNull()) << qPrintable(name) << ": its icon is missing";
        }
        const QRect band = row->rect.toRect();
        const QImage picture = left_picture(row);
        int text_x = row->text_x;
        if (!picture.isNull()) {
            EXPECT_TRUE(has_ink(image, {row->text_x, band.top() + 4, picture.width(), band.height() - 8}))
                << where << ": no icon on " << qPrintable(name);
            text_x += picture.width() + 3;
        }
        EXPECT_TRUE(has_ink(image, {text_x, band.top() + 8, 40, band.height() - 16}))
            << where << ": no name on " << qPrintable(name);
    }
}

inline void click_row(functions_panel_c *panel, menu_item_obj_c *row)
{
    QTest::mouseClick(panel->menus_widget(), Qt::LeftButton, {}, row->rect.center().toPoint());
}

/// Waits for the posted opening and every animation that follows it.
inline bool settle(functions_panel_c *panel, const std::function<bool()> &done)
{
    return rig::wait_until([&] { return !panel->is_animating() && done(); });
}

/// Opens every category of the root in turn, and in it every sub-category in place, checking
/// each list on the way; then returns to the top level.
inline void walk_whole_tree(functions_panel_c *panel)
{
    key_menu_i *root = panel->root_menu();
    ASSERT_NE(root, nullptr);
    check_rows(panel, "top level");
    const QList<menu_item_obj_c *> top = panel->listed_rows();
    for (menu_item_obj_c *category : top) {
        if (!category->is_group())
            continue;
        auto *group = static_cast<menu_group_obj_c *>(category);
        const QString name = group->entry->name();
        click_row(panel, group);
        ASSERT_TRUE(settle(panel, [&] {
            return panel->current_menu() == group->menu && panel->listed_rows().value(0) == group && group->expanded;
        })) << qPrintable(name);
        // Open every sub-category in place, those that opening reveals as well.
        for (qsizetype n = 1; n < panel->listed_rows().size(); ++n) {
            menu_item_obj_c *row = panel->listed_rows()[n];
            if (!row->is_group() || static_cast<menu_group_obj_c *>(row)->expanded)
                continue;
            click_row(panel, row);
            ASSERT_TRUE(settle(panel, [&] { return static_cast<menu_group_obj_c *>(row)->expanded; }))
                << qPrintable(row->entry->name());
        }
        check_rows(panel, qPrintable(name));
        click_row(panel, group);
        ASSERT_TRUE(settle(panel, [&] { return panel->current_menu() == root && panel->listed_rows() == top; }))
            << "back from " << qPrintable(name);
    }
}

}
