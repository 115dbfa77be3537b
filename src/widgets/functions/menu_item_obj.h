#pragma once
// One row of the functions panel: not a widget, but the geometry, colour, opacity and state of one
// menu entry, which the panel paints onto its drawing widget.
#include "shared/key_menu_interfaces.h"

#include <QColor>
#include <QObject>
#include <QRectF>

class QVariantAnimation;
class QWidget;

class menu_item_obj_c : public QObject {
public:
    explicit menu_item_obj_c(QWidget *panel);

    virtual void hover_enter();
    virtual void hover_leave();

    /// The entry's category part, or null for a function.
    virtual bool is_group() const { return false; }

    QVariantAnimation *color_animation = nullptr;
    QWidget *panel = nullptr;
    /// Not owned; null once the entry went away.
    key_menu_item_i *entry = nullptr;
    /// The entry's listener registry, by which its going is recognised.
    listener_mgr_i *registry = nullptr;
    QColor color{255, 255, 255, 153};
    QRectF rect{0, 0, 100, 20};
    int text_x = 16;
    double opacity = 1.0;
    bool visible = true;
    bool hovered = false;
};

/// A fade of the row's opacity; not started, for the caller's animation group.
QVariantAnimation *make_fade_animation(menu_item_obj_c *row, double from, double to);
/// A move of the row's rectangle; not started, for the caller's animation group.
QVariantAnimation *make_move_animation(menu_item_obj_c *row, QRectF from, QRectF to);
