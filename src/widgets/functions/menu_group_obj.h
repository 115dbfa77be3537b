#pragma once
// The row of a category: a chevron that moves on hover, the header transitions, and the rows of
// the category's entries, which it owns.
#include "widgets/functions/menu_item_obj.h"

#include <QList>

class menu_group_obj_c : public menu_item_obj_c {
public:
    explicit menu_group_obj_c(QWidget *panel);
    ~menu_group_obj_c() override;

    void hover_enter() override;
    void hover_leave() override;
    bool is_group() const override { return true; }

    /// The entry's category part; null once the entry went away.
    key_menu_i *menu = nullptr;
    QVariantAnimation *offset_animation = nullptr;
    double chevron_offset = 0.0;
    double chevron_alpha = 1.0;
    double text_shift = 0.0;
    bool expanded = false;
    bool entering = false;
    bool leaving = false;
    /// Owned, in the menu's order.
    QList<menu_item_obj_c *> children;
};
