#pragma once
// How the functions panel paints its rows: a function's icon and name, a category's chevrons,
// and the header transitions, each tinted in the row's colour.
#include "shared/key_menu_interfaces.h"

#include <QColor>
#include <QFont>
#include <QPixmap>

class QPainter;
class menu_item_obj_c;
class menu_group_obj_c;

class menu_row_painter_c {
public:
    static constexpr int right_margin = 20;

    menu_row_painter_c();

    /// Nothing for a row whose entry went.
    void paint_item(QPainter &painter, menu_item_obj_c *row, const QFont &font, bool enabled) const;
    void paint_group(QPainter &painter, menu_group_obj_c *row, const QFont &font) const;

    /// The picture left of a category's name as a header: the back arrow for a category right
    /// under the top menu, else the category's icon; null when it has none.
    static QPixmap header_image(key_menu_item_i *entry);

    QColor item_accent{0x4D, 0xFC, 0xE4};
    QColor group_accent{0x4D, 0xFC, 0xE4};

private:
    QPixmap m_chevron;
};
